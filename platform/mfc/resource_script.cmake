# vqx_resource_script(target script...): compiles resource scripts into the target, their texts read as
# UTF-8. A UTF-16 script (marked by its byte-order mark) is converted to UTF-8 first, since the resource
# compiler reads bytes; #include lines keep finding the files beside the script.
function(vqx_resource_script target)
    foreach(script ${ARGN})
        get_filename_component(path ${script} ABSOLUTE)
        get_filename_component(folder ${path} DIRECTORY)
        get_filename_component(name ${path} NAME_WE)
        file(READ ${path} mark LIMIT 2 HEX)
        if(mark STREQUAL "fffe" OR mark STREQUAL "feff")
            set(converted ${CMAKE_CURRENT_BINARY_DIR}/${name}.utf8.rc)
            add_custom_command(OUTPUT ${converted}
                COMMAND iconv -f UTF-16 -t UTF-8 -o ${converted} ${path}
                DEPENDS ${path}
                COMMENT "Converting ${script} from UTF-16 to UTF-8"
                VERBATIM)
            set(path ${converted})
        endif()
        target_sources(${target} PRIVATE ${path})
        set_source_files_properties(${path} PROPERTIES COMPILE_OPTIONS "-c;65001")
        target_include_directories(${target} PRIVATE ${folder})
    endforeach()
endfunction()
