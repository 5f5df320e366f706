function R = quat_ref_quatrot(Q, V)
% R = QUAT_REF_QUATROT(Q, V): quatrot's definition through quatmul,
% whatever serves it: Q and V expanded to one shape by repmat (each of the
% first two extents Q's, or V's where Q's is 1), then
% C = quatmul(quatmul(X, (+0, W)), conj(X)) and R = C(:,:,2:4).
q = [size(Q, 1), size(Q, 2)];
v = [size(V, 1), size(V, 2)];
extents = q;
extents(q == 1) = v(q == 1);
X = repmat(Q, extents .^ (q == 1));
W = repmat(V, extents .^ (v == 1));
C = quatmul(quatmul(X, cat(3, zeros(extents, class(W)), W)), X .* cat(3, 1, -1, -1, -1));
R = C(:, :, 2:4);
end
