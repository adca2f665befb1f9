# plotiks_add_window_test(<name> SOURCES <file>... [LIBRARIES <target>...]
#                         [SCALED] [COMMA_LOCALE] [TIMEOUT <seconds>])
#
# A QtTest program of the windows, run as a CTest test on the offscreen
# platform. SCALED adds <name>_scaled on a screen of two device pixels to a
# logical one; COMMA_LOCALE adds <name>_ru under a Russian locale, where the
# decimal separator is a comma: shown numbers follow it, typed ones must still
# parse.

set(PLOTIKS_COMMA_LOCALE_DIR ${PROJECT_BINARY_DIR}/locale)

function(plotiks_add_comma_locale_fixture)
  if(TEST comma_locale_setup)
    return()
  endif()
  add_test(NAME comma_locale_setup
    COMMAND sh -c "mkdir -p '${PLOTIKS_COMMA_LOCALE_DIR}' && localedef -c -i ru_RU -f UTF-8 '${PLOTIKS_COMMA_LOCALE_DIR}/ru_RU.UTF-8' 2>/dev/null; test -d '${PLOTIKS_COMMA_LOCALE_DIR}/ru_RU.UTF-8'")
  set_tests_properties(comma_locale_setup PROPERTIES FIXTURES_SETUP comma_locale)
endfunction()

function(plotiks_add_window_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SCALED;COMMA_LOCALE" "TIMEOUT" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE Plotiks::ui Qt6::Test plotiks_warnings ${arg_LIBRARIES})

  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()

  if(arg_SCALED)
    add_test(NAME ${name}_scaled COMMAND ${name})
    set_tests_properties(${name}_scaled PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
  endif()

  if(arg_COMMA_LOCALE)
    plotiks_add_comma_locale_fixture()
    add_test(NAME ${name}_ru COMMAND ${name})
    set_tests_properties(${name}_ru PROPERTIES
      FIXTURES_REQUIRED comma_locale
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LOCPATH=${PLOTIKS_COMMA_LOCALE_DIR};LC_ALL=ru_RU.UTF-8;LANG=ru_RU.UTF-8")
  endif()
endfunction()
