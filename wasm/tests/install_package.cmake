# install_package.cmake: the package installed as a user installs it, from its tarball, into a
# new folder with an empty npm cache and --offline, so that nothing is taken from a registry.
# -DNPM -DNODE -DTARBALL -DCONSUMER -DSCRIPTS=<test scripts copied beside it>
file(REMOVE_RECURSE ${CONSUMER})
file(MAKE_DIRECTORY ${CONSUMER})
file(WRITE ${CONSUMER}/package.json
  "{\"name\": \"vk38if-consumer\", \"version\": \"0.0.0\", \"private\": true, \"type\": \"module\"}\n")
file(COPY ${SCRIPTS} DESTINATION ${CONSUMER})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env npm_config_cache=${CONSUMER}/.npm-cache
          npm_config_update_notifier=false npm_config_fund=false npm_config_audit=false
          ${NPM} install --offline --no-package-lock ${TARBALL}
  WORKING_DIRECTORY ${CONSUMER}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm install --offline ${TARBALL} failed: ${result}")
endif()
foreach(file package.json vk38if.mjs vk38if-node.mjs vk38if.d.ts vk38if.wasm calculator.html)
  if(NOT EXISTS ${CONSUMER}/node_modules/vk38if/${file})
    message(FATAL_ERROR "the installed package has no ${file}")
  endif()
endforeach()
# Node resolves 'vk38if' through the package's exports, as a user's module does.
execute_process(
  COMMAND ${NODE} --input-type=module -e
          "import { load } from 'vk38if'; const lib = await load(); console.log('vk38if', lib.version, lib.pow10, lib.viscosity(300, [0.1, 0.2, 0.3, 0.4]));"
  WORKING_DIRECTORY ${CONSUMER}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "import { load } from 'vk38if' failed in ${CONSUMER}")
endif()
