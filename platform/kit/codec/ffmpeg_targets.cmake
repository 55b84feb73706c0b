# Imported targets FFmpeg::avcodec, FFmpeg::swscale and FFmpeg::avutil.
# Windows: the cross-built static libraries under VQX_FFMPEG_PREFIX. Native: the system's shared libraries.
if(TARGET FFmpeg::avcodec)
    return()
endif()

if(VQX_WINDOWS)
    set(VQX_FFMPEG_PREFIX "" CACHE PATH "Prefix of the cross-built static FFmpeg (lib/, include/)")
    if(NOT EXISTS "${VQX_FFMPEG_PREFIX}/lib/libavcodec.a")
        message(FATAL_ERROR "VQX_FFMPEG_PREFIX must name the cross-built FFmpeg (scripts/build-ffmpeg.sh)")
    endif()
    set(vqx_ffmpeg_include "${VQX_FFMPEG_PREFIX}/include")
    foreach(lib avutil swscale avcodec)
        add_library(FFmpeg::${lib} STATIC IMPORTED GLOBAL)
        set_target_properties(FFmpeg::${lib} PROPERTIES
            IMPORTED_LOCATION "${VQX_FFMPEG_PREFIX}/lib/lib${lib}.a"
            INTERFACE_INCLUDE_DIRECTORIES "${vqx_ffmpeg_include}")
    endforeach()
    # What the static libraries need of the system (their pkg-config Libs lines).
    set_property(TARGET FFmpeg::avutil PROPERTY INTERFACE_LINK_LIBRARIES bcrypt user32 m)
    set_property(TARGET FFmpeg::swscale PROPERTY INTERFACE_LINK_LIBRARIES FFmpeg::avutil m)
    set_property(TARGET FFmpeg::avcodec PROPERTY INTERFACE_LINK_LIBRARIES FFmpeg::avutil ole32 user32 m)
else()
    find_package(PkgConfig REQUIRED)
    foreach(lib avutil swscale avcodec)
        pkg_check_modules(vqx_pc_${lib} REQUIRED lib${lib})
        find_library(vqx_ffmpeg_${lib}_library NAMES ${lib} HINTS ${vqx_pc_${lib}_LIBRARY_DIRS} REQUIRED)
        add_library(FFmpeg::${lib} UNKNOWN IMPORTED GLOBAL)
        set_target_properties(FFmpeg::${lib} PROPERTIES
            IMPORTED_LOCATION "${vqx_ffmpeg_${lib}_library}"
            INTERFACE_INCLUDE_DIRECTORIES "${vqx_pc_${lib}_INCLUDE_DIRS}")
    endforeach()
    set_property(TARGET FFmpeg::swscale PROPERTY INTERFACE_LINK_LIBRARIES FFmpeg::avutil)
    set_property(TARGET FFmpeg::avcodec PROPERTY INTERFACE_LINK_LIBRARIES FFmpeg::avutil)
endif()
