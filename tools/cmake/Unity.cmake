# Unity builds. Most of a compile's cost is code generation for the same template instantiations in every
# source (std::function handlers, make_shared control blocks, rx::Observable<T>, the field tables); a unity
# batch compiles a few neighbouring sources as one translation unit, so each instantiation is generated once
# per batch rather than once per source.
#
# The batch size trades a clean build's cost against an edit's: a changed source recompiles its whole batch.
# WC_UNITY_BATCH sources (CMake groups them in source order, so a batch is a handful of files of one folder)
# keep an edit's recompile to a few seconds while taking most of the saving; see the README's build section
# for the figures. Configure with -DWC_UNITY=OFF to compile every source on its own (and to check that each
# one stands alone).
#
# Sources in one batch share a translation unit: helpers in an anonymous namespace or `static` at file scope
# need names of their own within their library or test program, and `using namespace` stays inside a
# function or a named namespace block. A source that must stand alone (its own macros, a third-party header
# that misbehaves when included twice) is marked with SKIP_UNITY_BUILD_INCLUSION.
#
# The test programs take larger batches (WC_UNITY_TEST_BATCH): their sources compile unoptimised, where a
# batch's cost grows only with its size (optimised, a batch of 16 costs more than two of 8), so a program
# of up to 16 sources is one translation unit, which took a quarter off their compile.
option(WC_UNITY "Compile the libraries and test programs in unity batches" ON)
set(WC_UNITY_BATCH 8 CACHE STRING "Sources per unity batch (WC_UNITY)")
set(WC_UNITY_TEST_BATCH 16 CACHE STRING "Sources per unity batch of a test program (WC_UNITY)")

# wc_unity(target... [BATCH n]): builds each target in unity batches of WC_UNITY_BATCH (or n) sources when
# WC_UNITY is on.
function(wc_unity)
    if(NOT WC_UNITY)
        return()
    endif()
    cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
    if(NOT ARG_BATCH)
        set(ARG_BATCH ${WC_UNITY_BATCH})
    endif()
    foreach(target IN LISTS ARG_UNPARSED_ARGUMENTS)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                                   UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})
    endforeach()
endfunction()
