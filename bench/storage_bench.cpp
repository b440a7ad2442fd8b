// The key-value store's write path: one frame's worth of small writes, each its own commit.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/storage/lmdb/LmdbKeyValueStore.h"

namespace {

// Each iteration writes the same 10,000 keys to a store in a temporary folder of its own, which is
// removed at the end. The keys and the value are built before timing, so only the setString calls
// are measured.
std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "m3-bench-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return name.data();
}

void TenThousandWritesOf100Bytes(benchmark::State& state) {
    const auto folder = freshFolder();
    {
        // The inner scope destroys the store before remove_all deletes the folder it works in.
        platform::LmdbKeyValueStore store(folder, "bench");
        const std::string value(100, 'v');
        std::vector<std::string> keys;
        for (int i = 0; i < 10000; ++i) keys.push_back("key" + std::to_string(i));
        // Only the first iteration on the new store adds keys; later ones overwrite them.
        for (auto _ : state)
            for (const auto& key : keys) benchmark::DoNotOptimize(store.setString(key, value));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(TenThousandWritesOf100Bytes)->Unit(benchmark::kMillisecond);

}  // namespace
