# The checks of what ships, as tests with a label per group, so that
# `ctest -L embed`, `-L package` or `-L installed` runs one group: a project
# that embeds this one, the Debian package, and the tree it installs. Each
# makes a build of its own, so they are there only when PLOTIKS_SYSTEM_CHECKS
# asks for them (the test command does).
set(checks_script ${PROJECT_SOURCE_DIR}/scripts/check-package.sh)
set(checks_dir ${PROJECT_BINARY_DIR}/system-checks)

add_test(NAME embedded_project COMMAND ${checks_script} embedded ${checks_dir})
add_test(NAME package_build COMMAND ${checks_script} build ${checks_dir})
add_test(NAME installed_tree COMMAND ${checks_script} installed ${checks_dir})
add_test(NAME debian_package COMMAND ${checks_script} package ${checks_dir})

set_tests_properties(embedded_project PROPERTIES LABELS embed TIMEOUT 1800)
set_tests_properties(package_build PROPERTIES LABELS "package;installed" TIMEOUT 1800
                     FIXTURES_SETUP plotiks_package)
set_tests_properties(installed_tree PROPERTIES LABELS installed FIXTURES_REQUIRED plotiks_package)
set_tests_properties(debian_package PROPERTIES LABELS package FIXTURES_REQUIRED plotiks_package)
# Both read build-package/ and install it into the same scratch tree.
set_tests_properties(installed_tree debian_package PROPERTIES RESOURCE_LOCK plotiks_package_tree)
