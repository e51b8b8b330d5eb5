# Shared settings for the three plug-in modules and the programs that embed their code.

set(ZIRK_COMMON_DEFINITIONS
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

# zirk_add_instrument(<target> <juce_add_plugin args> SOURCE_DIRS d1 ... MODULES m1 ... LIBRARIES ... DEFINITIONS ...)
# (the juce_add_plugin arguments come first: each keyword list runs to the next keyword)
# Every .cpp below the given folders is compiled into the shared-code library <target>,
# which both the VST3 bundle and the unit tests link.
function(zirk_add_instrument target)
    cmake_parse_arguments(ZI "" "" "SOURCE_DIRS;MODULES;LIBRARIES;DEFINITIONS" ${ARGN})
    juce_add_plugin(${target}
        FORMATS VST3
        COPY_PLUGIN_AFTER_BUILD FALSE
        IS_SYNTH TRUE
        NEEDS_MIDI_INPUT TRUE
        EDITOR_WANTS_KEYBOARD_FOCUS TRUE
        VST3_CATEGORIES Instrument Synth
        ${ZI_UNPARSED_ARGUMENTS})

    set(sources "")
    foreach(dir IN LISTS ZI_SOURCE_DIRS)
        file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS
            "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
        list(APPEND sources ${dir_sources})
    endforeach()
    target_sources(${target} PRIVATE ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")

    target_compile_definitions(${target} PUBLIC ${ZIRK_COMMON_DEFINITIONS} ${ZI_DEFINITIONS})
    target_link_libraries(${target}
        PRIVATE
            zirk_platform
            ${ZI_MODULES}
            ${ZI_LIBRARIES}
        PUBLIC
            juce::juce_recommended_config_flags
            juce::juce_recommended_warning_flags)
endfunction()

# Links a test or bench executable against an instrument's shared-code library, with the
# same include paths and definitions the library was compiled with.
function(zirk_link_instrument exe instrument)
    target_link_libraries(${exe} PRIVATE ${instrument})
    target_include_directories(${exe} PRIVATE
        $<TARGET_PROPERTY:${instrument},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${exe} PRIVATE
        $<TARGET_PROPERTY:${instrument},COMPILE_DEFINITIONS>)
    target_compile_options(${exe} PRIVATE
        $<TARGET_PROPERTY:${instrument},COMPILE_OPTIONS>)
    target_compile_features(${exe} PRIVATE cxx_std_17)
endfunction()
