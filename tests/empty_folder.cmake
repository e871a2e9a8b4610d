# cmake -DFOLDER=DIR -DMODE=make|check -P empty_folder.cmake
# make: DIR exists and is empty. check: fails naming whatever a test left in DIR.
if(MODE STREQUAL "make")
  file(REMOVE_RECURSE ${FOLDER})
  file(MAKE_DIRECTORY ${FOLDER})
else()
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${FOLDER} ${FOLDER}/*)
  if(left)
    message(FATAL_ERROR "tests wrote into the folder they were started in (${FOLDER}): ${left}")
  endif()
endif()
