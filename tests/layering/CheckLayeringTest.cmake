# Runs the layering check on small trees of three folders (low, mid, high, built in that
# order) and expects each fault to be named, and a sound tree to pass.
#   cmake -DCHECK=<CheckLayering.cmake> -DWORK_DIR=<scratch folder> -P CheckLayeringTest.cmake
cmake_minimum_required(VERSION 3.25)

# Each case: name | files as path=included folder, comma separated | mid's links | high's links
# | the text the check must print (empty: the check must pass).
set(cases
  "sound|mid/M.h=low,high/H.cpp=mid,high/H.h=low|low|mid,low|"
  "wrong way|low/deep/L.h=high,mid/M.h=low|high|mid|low/deep/L.h includes high/, a folder built after low"
  "include not linked|mid/M.h=low,high/H.cpp=low,high/H.h=mid|low|mid|high/H.cpp includes low/, but high does not link low"
  "link not included|mid/M.h=low|low|mid,low|high links mid but includes none of its headers"
  "own folder and outside headers|mid/M.h=mid,mid/N.h=pugixml,high/H.h=mid|.|mid|"
  "angle brackets|low/L.h=<high|.|.|low/L.h includes high/, a folder built after low")

set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 files)
  list(GET fields 2 midLinks)
  list(GET fields 3 highLinks)
  list(GET fields 4 expected)
  string(MAKE_C_IDENTIFIER "${name}" dir)
  set(root ${WORK_DIR}/${dir})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/src/low ${root}/src/mid ${root}/src/high)
  string(REPLACE "," ";" files "${files}")
  foreach(entry ${files})
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 path)
    list(GET entry 1 target)
    if(target MATCHES "^<")
      string(SUBSTRING "${target}" 1 -1 target)
      set(line "#include <${target}/X.h>")
    else()
      set(line "  #  include \"${target}/X.h\"")
    endif()
    file(APPEND ${root}/src/${path} "// ${name}\n${line}\n")
  endforeach()
  string(REPLACE "," ";" midLinks "${midLinks}")
  string(REPLACE "," ";" highLinks "${highLinks}")
  list(REMOVE_ITEM midLinks ".")
  list(REMOVE_ITEM highLinks ".")
  # A link to a library that is no folder (as Qt's are) is left out of the comparison.
  file(WRITE ${root}/layering.cmake
    "set(DIAGRAMS_FOLDERS low mid high)\nset(DIAGRAMS_LINKS_low Qt6::Core)\n"
    "set(DIAGRAMS_LINKS_mid ${midLinks})\nset(DIAGRAMS_LINKS_high ${highLinks})\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root}/src -DMANIFEST=${root}/layering.cmake -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failures "${name}: the check failed on a sound tree:\n${out}")
    endif()
  else()
    string(FIND "${out}" "${expected}" at)
    if(result EQUAL 0 OR at EQUAL -1)
      list(APPEND failures "${name}: expected a failure naming \"${expected}\", got (${result}):\n${out}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
