# cmake -DFOLDER=dir -DFILES=a,b -P shipped_record.cmake: writes
# FOLDER/quat_shipped_modules.txt, the record of the files in FOLDER (a CPU
# folder) that the loader may hand to Octave's loader, FILES relative to
# FOLDER: a line each, NAME SIZE SHA256 (private/quat_read_record.m reads
# it). Written under a staging name and renamed into place.
string(REPLACE "," ";" files "${FILES}")
set(text "")
foreach(name IN LISTS files)
  file(SIZE ${FOLDER}/${name} size)
  file(SHA256 ${FOLDER}/${name} digest)
  string(APPEND text "${name} ${size} ${digest}\n")
endforeach()
file(WRITE ${FOLDER}/.quat_shipped_modules.txt.part "${text}")
file(RENAME ${FOLDER}/.quat_shipped_modules.txt.part ${FOLDER}/quat_shipped_modules.txt)
