# Writes the man page ridgeline.6 from the game's own --help text, so the two never disagree, and
# its gzip'd copy (what a distribution installs).
#   cmake -DRIDGELINE=<binary> -DVERSION=<x.y.z> -DOUT=<folder> -P packaging/man_page.cmake
execute_process(COMMAND ${RIDGELINE} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${RIDGELINE} --help failed: ${status}")
endif()

# roff: a leading '-' of a word is a hyphen unless escaped, a leading '.' or '\'' starts a request.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${help}")
set(synopsis "")
set(options "")
foreach(line IN LISTS lines)
  if(line MATCHES "^usage: ridgeline (.*)$")
    string(APPEND synopsis "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  (-[^ ]+(, -[^ ]+)?( [^- ][^ ]*)?)  +(.+)$")
    # "  --flag VALUE   what it does": the flag in bold, its value in italics.
    set(flag "${CMAKE_MATCH_1}")
    set(what "${CMAKE_MATCH_4}")
    if(flag MATCHES "^(.+) ([^- ][^ ]*)$")
      roff_escape("${CMAKE_MATCH_1}" name)
      set(flag "\\fB${name}\\fR \\fI${CMAKE_MATCH_2}\\fR")
    else()
      roff_escape("${flag}" name)
      set(flag "\\fB${name}\\fR")
    endif()
    roff_escape("${what}" what)
    string(APPEND options ".TP\n${flag}\n${what}\n")
  elseif(line MATCHES "^ +(\\[.*)$")
    # The usage line wrapped.
    string(APPEND synopsis " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ +(.+)$" AND NOT options STREQUAL "")
    # An option's description wrapped.
    roff_escape("${CMAKE_MATCH_1}" more)
    string(APPEND options "${more}\n")
  elseif(NOT line STREQUAL "")
    # Any other text of the help is a paragraph of its own.
    string(STRIP "${line}" text)
    roff_escape("${text}" text)
    string(APPEND options ".PP\n${text}\n")
  endif()
endforeach()
if(synopsis STREQUAL "" OR options STREQUAL "")
  message(FATAL_ERROR "man page: no usage or no options in --help")
endif()
string(REGEX REPLACE " +" " " synopsis "${synopsis}")
roff_escape("${synopsis}" synopsis)

file(WRITE ${OUT}/ridgeline.6 ".TH RIDGELINE 6 \"\" \"ridgeline ${VERSION}\" \"Games\"
.SH NAME
ridgeline \\- off\\-road driving game over twenty mountain levels
.SH SYNOPSIS
.B ridgeline
${synopsis}
.SH DESCRIPTION
Drive a 4x4 through checkpoints, coins, stars, magnets and fuel cans to the finish of twenty
mountain levels without falling off or running dry; buy and paint five vehicles in the showroom.
Without options the game opens in a window. With \\fB\\-\\-headless\\fR it plays a demo without a
window (the menu's road to level 1 and the built\\-in driver to the finish) and prints a one\\-line
summary.
.SH OPTIONS
${options}.SH FILES
.TP
.I $XDG_DATA_HOME/ridgeline
saved progress (default \\fI~/.local/share/ridgeline\\fR)
.TP
.I $XDG_CONFIG_HOME/ridgeline
settings (default \\fI~/.config/ridgeline\\fR)
.TP
.I $XDG_STATE_HOME/ridgeline
the log (default \\fI~/.local/state/ridgeline\\fR)
.SH EXIT STATUS
0 when the game or the scenario ended well, 1 when a scenario expectation failed, 2 when the
command line or a file could not be used.
")
execute_process(COMMAND gzip -9nf -k ${OUT}/ridgeline.6 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip of the man page failed")
endif()
