# Optional Authenticode signatures (osslsigncode, PEM certificate and key): bossac.exe before the
# program carries it, the program after each link. Without a certificate the build is unsigned.
set(SIGN_CERT "" CACHE FILEPATH "PEM certificate, with its chain, to sign with (empty: unsigned)")
set(SIGN_KEY "" CACHE FILEPATH "PEM private key of SIGN_CERT, without a passphrase")
set(SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamping service (empty: no time stamp)")

set(sign_command "")
if(SIGN_CERT OR SIGN_KEY)
  if(NOT SIGN_CERT OR NOT SIGN_KEY)
    message(FATAL_ERROR "Signing needs both SIGN_CERT and SIGN_KEY")
  endif()
  find_program(OSSLSIGNCODE osslsigncode REQUIRED)
  set(sign_command ${OSSLSIGNCODE} sign -certs ${SIGN_CERT} -key ${SIGN_KEY} -h sha256
                   -n "zarnu DED-Evuri QV7 Firmware-Update")
  if(SIGN_TIMESTAMP_URL)
    list(APPEND sign_command -ts ${SIGN_TIMESTAMP_URL})
  elseif(SOURCE_DATE_EPOCH)
    # Untimestamped, the signing time is the source's: a rebuild gives the same bytes.
    list(APPEND sign_command -time ${SOURCE_DATE_EPOCH})
  endif()
  message(STATUS "Signing the Windows program and its bossac.exe with ${SIGN_CERT}")
else()
  message(STATUS "Unsigned build: give SIGN_CERT and SIGN_KEY to sign the Windows program")
endif()

# OUTPUT: a copy of INPUT, signed when there is a certificate.
function(signed_copy input output)
  if(sign_command)
    set(copy ${sign_command} -in ${input} -out ${output})
  else()
    set(copy ${CMAKE_COMMAND} -E copy ${input} ${output})
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${output}
    COMMAND ${copy}
    DEPENDS ${input}
    COMMENT "Taking ${input} along"
    VERBATIM)
endfunction()

# Signs the file of TARGET after each link, when there is a certificate.
function(sign_after_link target)
  if(NOT sign_command)
    return()
  endif()
  set(file $<TARGET_FILE:${target}>)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -f ${file}.signed
    COMMAND ${sign_command} -in ${file} -out ${file}.signed
    COMMAND ${CMAKE_COMMAND} -E rename ${file}.signed ${file}
    COMMENT "Signing ${target}"
    VERBATIM)
endfunction()
