# diagrams_library(<name> [DEPS <targets>...])
# One static library per source folder: every .cpp below the folder is part of it.
# The include root is src/ for everyone; DEPS names exactly the folders whose headers the
# library includes, all of them below it. The linker alone would not catch a wrong-way
# include (see CheckLayering.cmake), so the layering test compares the two.
function(diagrams_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # The Qt code generator runs again only when one of the files it last read changes, and a
  # file the glob finds later is not one of them. So every library also compiles a listing of
  # its files, rewritten only when the list changes: a header or source added to an existing
  # build folder changes the listing, and the generator looks at the folder again. The listing
  # is also what a folder with no sources yet compiles.
  string(REPLACE ";" "\n// " listing "${sources}")
  set(listing_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.cpp)
  file(CONFIGURE OUTPUT ${listing_file} CONTENT "// The files of this library:\n// ${listing}\n" @ONLY)
  add_library(${name} STATIC ${sources} ${listing_file})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()
