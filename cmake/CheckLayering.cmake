# cmake -DSOURCE_DIR=<src> -DMANIFEST=<build>/layering.cmake -P CheckLayering.cmake
#
# Holds every library folder to the layering: it includes headers only of folders lower in
# the order of building, and its link list names exactly the folders it includes.
#
# The linker cannot be left to find a wrong-way include. The libraries are static and every
# executable links the whole stack, so a call from a lower library into a higher one usually
# resolves anyway (and always does when the higher member was pulled in for another reason),
# and a header of inline code, a template or a constant never reaches the linker at all.
# So the includes themselves are compared with the link lists here.
#
# MANIFEST sets DIAGRAMS_FOLDERS (lowest first) and DIAGRAMS_LINKS_<folder> for each folder.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT MANIFEST)
  message(FATAL_ERROR "CheckLayering: SOURCE_DIR and MANIFEST are needed")
endif()
include(${MANIFEST})
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(faults "")
set(rank 0)
foreach(folder ${DIAGRAMS_FOLDERS})
  set(rank_${folder} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

foreach(folder ${DIAGRAMS_FOLDERS})
  # The folders that this one includes, and for each the first file that does.
  set(included "")
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(SORT files)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([a-z_]+)/.*" "\\1" other "${line}")
      if(other STREQUAL folder OR NOT DEFINED rank_${other})
        continue()
      endif()
      file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
      if(NOT rank_${other} LESS rank_${folder})
        list(APPEND faults "${where} includes ${other}/, a folder built after ${folder}")
      endif()
      if(NOT other IN_LIST included)
        list(APPEND included ${other})
        set(first_${other} ${where})
      endif()
    endforeach()
  endforeach()

  set(linked "")
  foreach(lib ${DIAGRAMS_LINKS_${folder}})
    if(DEFINED rank_${lib})
      list(APPEND linked ${lib})
    endif()
  endforeach()
  foreach(other ${included})
    if(NOT other IN_LIST linked)
      list(APPEND faults "${first_${other}} includes ${other}/, but ${folder} does not link ${other}")
    endif()
  endforeach()
  foreach(other ${linked})
    if(NOT other IN_LIST included)
      list(APPEND faults "${folder} links ${other} but includes none of its headers")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The layering does not hold:\n  ${text}")
endif()
list(LENGTH DIAGRAMS_FOLDERS count)
message(STATUS "Layering holds for ${count} folders")
