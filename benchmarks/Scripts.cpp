// The script machine on a call-heavy and a loop-heavy program, as a plain compiler would translate them.

#include "tests/support/Scripts.h"

#include <benchmark/benchmark.h>

#include "tests/support/Resources.h"

namespace {

// The operand on top of the stack is the left one: pushing 2 and then n makes ilt test n < 2, and
// isub after 1 and n gives n - 1. A store leaves its value on the stack, hence the pop after it.
// Both exports hand their result to Probe.Record, where the benchmark reads it.
constexpr const char* kSource = R"(
    export Fib(n)
        load n  call Fibonacci 1  call Probe.Record 1  ret

    function Fibonacci(n)
        pushi8 2  load n  ilt  jz recurse
        load n  ret
    recurse:
        pushi8 1  load n  isub  call Fibonacci 1
        pushi8 2  load n  isub  call Fibonacci 1
        iadd  ret

    export Loop(n, sum, i)
        reserve 2
    test:
        load n  load i  ilt  jz done
        pushi8 7  load i  imod  load sum  iadd  store sum  pop
        pushi8 1  load i  iadd  store i  pop
        jmp test
    done:
        load sum  call Probe.Record 1  ret
)";

void Script(benchmark::State& state, const char* function, int32_t argument, int32_t expected) {
    const ScratchFolder folder;
    const ScopedResources resources;
    ScopedScripts probe;
    WritePackage("work", kSource);

    for (auto _ : state) {
        // The check compares the whole list, so a value left from the last iteration would fail
        // it.
        probe.values.clear();
        FcScriptEngine::Instance().CallFunction(function, FcArgs::Of(argument));
        if (probe.values != std::vector{expected}) {
            state.SkipWithError("The script gave a wrong result");
            break;
        }
    }
}

BENCHMARK_CAPTURE(Script, , "work.Fib", 30, 832040)->Name("script/fib")->Unit(benchmark::kMillisecond);
// The sum of i % 7 below ten million: 1428571 full cycles of 21 give 29999991, and the last three
// terms add 0 + 1 + 2.
BENCHMARK_CAPTURE(Script, , "work.Loop", 10000000, 29999994)->Name("script/loop")->Unit(benchmark::kMillisecond);

}  // namespace
