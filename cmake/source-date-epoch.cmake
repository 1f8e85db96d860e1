# The time written into the program's PE header and onto the package's
# entries, so that every build of a commit gives the same bytes: sets
# ORVENDA_SOURCE_DATE_EPOCH (seconds since 1970, UTC) from, in this order,
#   1. the SOURCE_DATE_EPOCH environment variable;
#   2. the checked-out commit's time (git log -1 --format=%ct), when the
#      sources are a git checkout of their own;
#   3. cmake/source-date-epoch.txt, into which `git archive` (and with it the
#      source archives of a release) writes the commit's time;
#   4. else 1980-01-01 00:00:00 UTC, with a warning: such a build cannot
#      match the published files unless SOURCE_DATE_EPOCH is set.
# A new commit makes CMake run again, so that the time follows the commit.

set(ORVENDA_SOURCE_DATE_EPOCH "")
set(source_date_from "")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a number of seconds")
  endif()
  set(ORVENDA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(source_date_from "SOURCE_DATE_EPOCH")
endif()

find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE git_top OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_result ERROR_QUIET)
  # Sources unpacked somewhere inside another repository are no checkout.
  if(git_result EQUAL 0)
    file(REAL_PATH "${git_top}" git_top)
    file(REAL_PATH "${CMAKE_SOURCE_DIR}" source_top)
  endif()
  if(git_result EQUAL 0 AND git_top STREQUAL source_top)
    # Run CMake again when HEAD moves: a commit, checkout or reset.
    foreach(name HEAD logs/HEAD)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${name}
                      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                      OUTPUT_VARIABLE git_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(git_file AND EXISTS "${git_file}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_file}")
      endif()
    endforeach()
    if(NOT source_date_from)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                      OUTPUT_VARIABLE git_time OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE git_result ERROR_QUIET)
      if(git_result EQUAL 0 AND git_time MATCHES "^[0-9]+$")
        set(ORVENDA_SOURCE_DATE_EPOCH "${git_time}")
        set(source_date_from "the commit's time")
      endif()
    endif()
  endif()
endif()

if(NOT source_date_from)
  file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/source-date-epoch.txt" archive_time LIMIT_COUNT 1)
  if(archive_time MATCHES "^[0-9]+$")
    set(ORVENDA_SOURCE_DATE_EPOCH "${archive_time}")
    set(source_date_from "the source archive's commit time")
  endif()
endif()

if(NOT source_date_from)
  set(ORVENDA_SOURCE_DATE_EPOCH 315532800)
  set(source_date_from "no commit known")
  message(WARNING "No commit time: neither a git checkout nor a source archive made by git archive, and "
                  "SOURCE_DATE_EPOCH is not set. The program and the package take 1980-01-01 as their "
                  "time and cannot match the published ones; set SOURCE_DATE_EPOCH to the commit's time.")
endif()

if(ORVENDA_SOURCE_DATE_EPOCH GREATER 4294967295)
  message(FATAL_ERROR "SOURCE_DATE_EPOCH ${ORVENDA_SOURCE_DATE_EPOCH} does not fit a PE time stamp")
endif()
message(STATUS "Build time ${ORVENDA_SOURCE_DATE_EPOCH} (${source_date_from})")
