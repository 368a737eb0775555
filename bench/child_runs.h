#pragma once
// Whole-program benches run this same binary as children, pinned to a set of CPUs, and read
// what they print: each child starts with a clean process (caches, allocator, threads).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace benchkit {

// Runs `self` with `args` under `taskset -c cpus` (all CPUs when empty) and returns its standard
// output. `started`, if given, is called just before the child is spawned.
inline std::string RunChild(const std::string& self, const std::string& cpus, const std::vector<std::string>& args,
                            const std::function<void()>& started = {}) {
    std::vector<std::string> argv;
    if (!cpus.empty()) argv = {"taskset", "-c", cpus};
    argv.push_back(self);
    for (auto& a : args) argv.push_back(a);
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    pid_t pid;
    if (started) started();
    int rc = posix_spawnp(&pid, cargs[0], &fa, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    std::string text;
    if (rc == 0) {
        char buf[4096];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        int status;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return text;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace benchkit
