# Installs the build under test into a scratch prefix and uses it as a user would: a CMake project
# that finds the package and links both libraries, and a C program compiled with the flags that
# pkg-config gives. Run by ctest (see the install rules in the top CMakeLists.txt):
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DGENERATOR=... -DMAKE_PROGRAM=...
#         -DC_COMPILER=... -DCXX_COMPILER=... -DC_FLAGS=... -DCXX_FLAGS=... -DLINK_FLAGS=...
#         -DLIBDIR=... -DINCLUDEDIR=... -DBINDIR=... -P check_install.cmake
cmake_minimum_required(VERSION 3.20)

foreach(var BUILD_DIR WORK_DIR CONSUMER_DIR GENERATOR C_COMPILER CXX_COMPILER LIBDIR INCLUDEDIR
            BINDIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "check_install: ${var} is not given")
  endif()
endforeach()

set(prefix "${WORK_DIR}/prefix")
set(libdir "${prefix}/${LIBDIR}")

# Runs a command; stops with its output when it fails.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "check_install: ${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

run("cmake --install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

set(expected
  "${libdir}/libvellumcrafter.so" "${libdir}/libvellumcrafter.a"
  "${prefix}/${BINDIR}/vellumcrafter"
  "${libdir}/cmake/Vellumcrafter/VellumcrafterConfig.cmake"
  "${libdir}/cmake/Vellumcrafter/VellumcrafterConfigVersion.cmake"
  "${libdir}/pkgconfig/vellumcrafter.pc")
foreach(header automation_types.h dispatch.h utf8_vellumcrafter.h vellumcrafter_com.h)
  list(APPEND expected "${prefix}/${INCLUDEDIR}/vellumcrafter/${header}")
endforeach()
foreach(file ${expected})
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "check_install: ${file} was not installed")
  endif()
endforeach()
file(GLOB sonames "${libdir}/libvellumcrafter.so.*")
if(sonames STREQUAL "")
  message(FATAL_ERROR "check_install: no versioned libvellumcrafter.so.N was installed")
endif()
file(GLOB_RECURSE strays "${prefix}/*_tests" "${prefix}/*_bench" "${prefix}/*_fuzz")
if(strays)
  message(FATAL_ERROR "check_install: test programs were installed: ${strays}")
endif()

# The CMake package, found through the prefix as a user's project finds it.
set(consumer "${WORK_DIR}/consumer")
set(configure "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${consumer}" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_C_COMPILER=${C_COMPILER}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_C_FLAGS=${C_FLAGS}"
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(MAKE_PROGRAM)
  list(APPEND configure "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
run("configuring the consumer" ${configure})
file(STRINGS "${consumer}/CMakeCache.txt" found REGEX "^Vellumcrafter_DIR:")
if(NOT found STREQUAL "Vellumcrafter_DIR:PATH=${libdir}/cmake/Vellumcrafter")
  message(FATAL_ERROR "check_install: the consumer found another package: ${found}")
endif()
run("building the consumer" "${CMAKE_COMMAND}" --build "${consumer}")
run("the C consumer (shared library)" "${consumer}/c_consumer")
message(STATUS "${run_output}")
run("the C++ consumer (static library)" "${consumer}/cpp_consumer")
message(STATUS "${run_output}")

# pkg-config, looking at the installed .pc file only.
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT PKG_CONFIG)
  message(STATUS "check_install: pkg-config is not installed; the pkg-config build is skipped")
  return()
endif()
run("pkg-config" "${CMAKE_COMMAND}" -E env "PKG_CONFIG_LIBDIR=${libdir}/pkgconfig"
    "PKG_CONFIG_PATH=${libdir}/pkgconfig" "${PKG_CONFIG}" --cflags --libs vellumcrafter)
string(STRIP "${run_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")
set(program "${WORK_DIR}/pkg_config_consumer")
run("compiling with the pkg-config flags" "${C_COMPILER}" ${c_flags}
    "${CONSUMER_DIR}/c_consumer.c" -o "${program}" ${pc_flags} ${link_flags})
run("the C consumer built with pkg-config" "${CMAKE_COMMAND}" -E env "LD_LIBRARY_PATH=${libdir}"
    "${program}")
message(STATUS "${run_output}")
# Or with the library's folder written into the program (an rpath), which then needs no
# LD_LIBRARY_PATH.
run("pkg-config libdir" "${CMAKE_COMMAND}" -E env "PKG_CONFIG_LIBDIR=${libdir}/pkgconfig"
    "PKG_CONFIG_PATH=${libdir}/pkgconfig" "${PKG_CONFIG}" --variable=libdir vellumcrafter)
string(STRIP "${run_output}" pc_libdir)
set(rpath_program "${WORK_DIR}/pkg_config_rpath_consumer")
run("compiling with the pkg-config flags and an rpath" "${C_COMPILER}" ${c_flags}
    "${CONSUMER_DIR}/c_consumer.c" -o "${rpath_program}" ${pc_flags} "-Wl,-rpath,${pc_libdir}"
    ${link_flags})
run("the C consumer built with an rpath" "${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH
    "${rpath_program}")
message(STATUS "${run_output}")
