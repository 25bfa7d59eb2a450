# Writes the local portal's test certificates into OUT_DIR with the openssl program OPENSSL:
#   ca.pem / ca.key                 a test certificate authority
#   server.pem / server.key         a server certificate for 127.0.0.1 and localhost, signed by it
#   selfsigned.pem / selfsigned.key a self-signed certificate for the same names, trusted by nobody
# Run with: cmake -DOPENSSL=... -DOUT_DIR=... -P generate_certs.cmake

file(MAKE_DIRECTORY "${OUT_DIR}")
set(work "${OUT_DIR}/work")
file(MAKE_DIRECTORY "${work}")

file(WRITE "${work}/ca.cnf" "[req]
distinguished_name = dn
prompt = no
x509_extensions = ext
[dn]
CN = QEMI Local Test CA
O = QEMI Tests
[ext]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
")

file(WRITE "${work}/leaf.cnf" "[req]
distinguished_name = dn
prompt = no
x509_extensions = ext
req_extensions = ext
[dn]
CN = 127.0.0.1
O = QEMI Tests
[ext]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "openssl failed (${result}): ${error}")
  endif()
endfunction()

run("${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650
    -config "${work}/ca.cnf" -keyout "${work}/ca.key" -out "${work}/ca.pem")
run("${OPENSSL}" req -new -newkey rsa:2048 -nodes -sha256
    -config "${work}/leaf.cnf" -keyout "${work}/server.key" -out "${work}/server.csr")
run("${OPENSSL}" x509 -req -sha256 -days 825 -in "${work}/server.csr"
    -CA "${work}/ca.pem" -CAkey "${work}/ca.key" -set_serial 4242
    -extfile "${work}/leaf.cnf" -extensions ext -out "${work}/server.pem")
run("${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -sha256 -days 825
    -config "${work}/leaf.cnf" -keyout "${work}/selfsigned.key" -out "${work}/selfsigned.pem")

foreach(name ca.pem ca.key server.pem server.key selfsigned.pem selfsigned.key)
  file(RENAME "${work}/${name}" "${OUT_DIR}/${name}")
endforeach()
file(REMOVE_RECURSE "${work}")
