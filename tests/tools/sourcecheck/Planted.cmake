# Plants one fault of each kind in a small tree and expects the source check to name each one.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/engine/Low.h "#pragma once\n#include \"engine/Low2.h\"\n#include \"game/High.h\"\n")
file(WRITE ${WORK}/engine/Low2.h "#pragma once\n")
file(WRITE ${WORK}/game/High.h "#pragma once\n#include \"engine/Low.h\"\n")
file(WRITE ${WORK}/game/Routine.cpp
  "Routine A() {\n  auto named = WaitUntil([] { return true; });\n  co_await named;\n"
  "  // co_await WaitUntil([] { return true; });  a comment is not code\n"
  "  co_await WaitUntil([&] { return done; });\n"
  "  co_await Run(std::function<void()>(f));\n  co_await list[0];\n}\n")
execute_process(COMMAND ${CHECK} --root ${WORK} --layers "engine game" RESULT_VARIABLE code OUTPUT_VARIABLE out)
set(expected
  "engine/Low.h:3: folder engine includes \"game/High.h\" from game, a folder above it"
  "game/Routine.cpp:5: a lambda inside a co_await expression"
  "game/Routine.cpp:6: a std::function temporary inside a co_await expression")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "source check missed: ${line}\noutput:\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "\n[^\n]*:[0-9]+:" hits "\n${out}")
list(LENGTH hits count)
if(NOT code EQUAL 1 OR NOT count EQUAL 3)
  message(FATAL_ERROR "expected exit 1 and three problems, got exit ${code}:\n${out}")
endif()
