# Encodes one test video with ffmpeg: a moving test pattern with a tone, H.264/AAC in MP4 with the
# index at the front (players can start before the end arrives), written under a temporary name
# first so that an interrupted build leaves no half file.
# Run with: cmake -DFFMPEG=... -DOUT=... -DSIZE=WxH -DSECONDS=n -DBITRATE=400k -P make_video.cmake

get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(partial "${OUT}.partial.mp4")
execute_process(
  COMMAND "${FFMPEG}" -nostdin -hide_banner -loglevel error -y
          -f lavfi -i "testsrc2=size=${SIZE}:rate=24:duration=${SECONDS}"
          -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=${SECONDS}"
          -c:v libx264 -preset ultrafast -tune zerolatency -b:v ${BITRATE} -maxrate ${BITRATE}
          -bufsize 1M -pix_fmt yuv420p -g 48 -c:a aac -b:a 48k -movflags +faststart -shortest
          "${partial}"
  RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  file(REMOVE "${partial}")
  message(FATAL_ERROR "ffmpeg failed (${result}): ${error}")
endif()
file(RENAME "${partial}" "${OUT}")
