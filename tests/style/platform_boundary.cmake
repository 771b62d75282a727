# The system's classes see the runtime's public face only. Compiles one-line units the way
# their sources are compiled (qv_core's include folders and definitions, nothing of Qt's) and
# passes when
#   - a unit including every header of src/platform compiles: each is self-contained and
#     free of Qt;
#   - units including a Qt header, a header of the Qt side by bare name, and one by its path
#     from src/ each fail, on that include;
#   - tests and benchmarks include no header of the Qt side but platform/qt/testing.h;
#   - the public platform's own sources (src/platform/*.cpp) name no Qt header: their widget
#     code is on the Qt side.
# Run by CTest: cmake -DSETTINGS=<generated settings> -DSOURCE_DIR=<repository> -P <this file>
include(${SETTINGS})  # QV_CXX, QV_INCLUDES, QV_DEFINES, QV_WORK

set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS QV_INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
foreach(def IN LISTS QV_DEFINES)
  list(APPEND flags -D${def})
endforeach()

set(failures 0)
# compile(NAME EXPECT TEXT): EXPECT is "builds" or "refused".
function(compile name expect text)
  set(unit ${QV_WORK}/${name}.cpp)
  file(WRITE ${unit} "${text}\nint main() { return 0; }\n")
  execute_process(COMMAND ${QV_CXX} ${flags} ${unit}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "builds" AND NOT rc EQUAL 0)
    message(SEND_ERROR "${name}: should compile as a system-side unit, does not:\n${out}")
  elseif(expect STREQUAL "refused" AND rc EQUAL 0)
    message(SEND_ERROR "${name}: a system-side unit compiles with it; it must not")
  elseif(expect STREQUAL "refused"
         AND NOT out MATCHES "No such file or directory|private to the platform layer")
    message(SEND_ERROR "${name}: fails, but not on its include:\n${out}")
  else()
    message(STATUS "${name}: ${expect}, as it should")
  endif()
endfunction()

file(GLOB public RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/platform/*.h)
set(text "")
foreach(header IN LISTS public)
  string(APPEND text "#include \"${header}\"\n")
endforeach()
compile(public_face builds "${text}")
compile(qt_header refused "#include <QWidget>")
compile(qt_header_by_module refused "#include <QtCore/QObject>")
compile(qt_side_by_name refused "#include \"window_host.h\"")
compile(qt_side_by_path refused "#include \"platform/qt/core/error_report.h\"")

file(GLOB_RECURSE users ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h)
foreach(file IN LISTS users)
  file(STRINGS ${file} lines REGEX "^#include \"platform/qt/")
  foreach(line IN LISTS lines)
    if(NOT line STREQUAL "#include \"platform/qt/testing.h\"")
      message(SEND_ERROR "${file}: ${line}: the Qt side is reached through platform/qt/testing.h")
    endif()
  endforeach()
endforeach()

# The public platform's own sources: their widget code is on the Qt side.
file(GLOB sources ${SOURCE_DIR}/src/platform/*.cpp)
foreach(file IN LISTS sources)
  file(STRINGS ${file} lines REGEX "^#include <Q")
  if(lines)
    message(SEND_ERROR "${file}: ${lines}: Qt belongs on the Qt side (src/platform/qt/), "
                       "not in the public platform")
  endif()
endforeach()
