# The metadata's screenshots are the project's own: each image's address names a picture committed
# in the source tree, under the project's pages address.
# Run as: cmake -DSOURCE_DIR=<source tree> -P <this file>
cmake_minimum_required(VERSION 3.22)
set(pages "https://boltsquad.github.io/boltsquad/")
file(READ ${SOURCE_DIR}/packaging/io.github.boltsquad.Boltsquad.metainfo.xml metainfo)
string(REGEX MATCHALL "<image>[^<]*</image>" images "${metainfo}")
if(NOT images)
  message(FATAL_ERROR "the metadata shows no screenshot")
endif()
foreach(image ${images})
  string(REGEX REPLACE "</?image>" "" url "${image}")
  string(FIND "${url}" "${pages}" at)
  string(LENGTH "${pages}" length)
  string(SUBSTRING "${url}" ${length} -1 path)
  if(NOT at EQUAL 0 OR NOT EXISTS ${SOURCE_DIR}/${path} OR IS_DIRECTORY ${SOURCE_DIR}/${path})
    message(FATAL_ERROR "the screenshot ${url} is no committed picture under ${pages}")
  endif()
endforeach()
