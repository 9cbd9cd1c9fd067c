# Shared by the content modules: the Python interpreter that has the generators' modules
# (the Debian ones: python3-cairo, python3-numpy, python3-freetype), the helper library's files
# as a dependency of every generator command, and the Debian font files.
include_guard(GLOBAL)

set(TIDEWICK_CONTENT_LIB_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB TIDEWICK_CONTENT_LIB CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tidewick_content/*.py)

# A Python found on PATH (pyenv, venv) often lacks the Debian modules; try it, then the system one.
if(NOT TIDEWICK_CONTENT_PYTHON)
  set(candidates ${Python3_EXECUTABLE} /usr/bin/python3)
  list(REMOVE_DUPLICATES candidates)
  foreach(candidate IN LISTS candidates)
    execute_process(COMMAND ${candidate} -c "import cairo, numpy, freetype"
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(result EQUAL 0)
      set(TIDEWICK_CONTENT_PYTHON ${candidate} CACHE FILEPATH "Python 3 with cairo, numpy and freetype")
      break()
    endif()
  endforeach()
  if(NOT TIDEWICK_CONTENT_PYTHON)
    message(FATAL_ERROR "The content generators need Python 3 with the modules cairo, numpy and "
      "freetype: install the Debian packages python3-cairo python3-numpy python3-freetype "
      "(scripts/deps installs everything), or configure with -DTIDEWICK_CONTENT=OFF.")
  endif()
endif()

set(TIDEWICK_DEJAVU_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the DejaVu fonts")
if(NOT EXISTS ${TIDEWICK_DEJAVU_DIR}/DejaVuSans.ttf)
  message(FATAL_ERROR "${TIDEWICK_DEJAVU_DIR}/DejaVuSans.ttf is missing: install the Debian "
    "package fonts-dejavu-core, or configure with -DTIDEWICK_CONTENT=OFF.")
endif()

# The command that runs a generator script (no byte-code files in the source tree).
set(TIDEWICK_PY ${TIDEWICK_CONTENT_PYTHON} -B)
