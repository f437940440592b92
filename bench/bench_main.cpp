// The benchmarks' entry: says how this code was built (Google Benchmark reports only its own library's
// build), and serves the start-up benchmark's fresh processes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == bench_support::kStartupChildFlag)
        return bench_support::runStartupChild(argv[2]);
#ifdef NDEBUG
    const std::string asserts = "assertions off";
#else
    const std::string asserts = "assertions on";
#endif
    benchmark::AddCustomContext("iron-viper-raid build",
                                std::string(IVR_BUILD_TYPE) + ", " + asserts +
                                    " (a \"Library was built as DEBUG\" warning is about the system's "
                                    "libbenchmark, not this code)");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
