// The package: the stripped game binary and the assets it ships with, against the aim of 3.5 MiB;
// the unstripped binary and the share of each asset folder alongside, from the same run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

static double MiB(uintmax_t b) { return double(b) / (1024.0 * 1024.0); }

static uintmax_t FolderBytes(const fs::path& p) {
    uintmax_t n = 0;
    std::error_code ec;
    for (auto& f : fs::recursive_directory_iterator(p, ec))
        if (f.is_regular_file(ec)) n += f.file_size(ec);
    return n;
}

int main() {
    char self[4096];
    ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return 1;
    fs::path dir = fs::path(std::string(self, size_t(len))).parent_path();
    fs::path game = dir / "dulcino", stripped = fs::temp_directory_path() / "dulcino-stripped";
    std::error_code ec;
    if (!fs::exists(game, ec)) {
        std::printf("package: no game binary beside the benchmarks (%s)\n", game.c_str());
        return 1;
    }
    std::string cmd = "strip -o '" + stripped.string() + "' '" + game.string() + "'";
    if (std::system(cmd.c_str()) != 0) {
        std::printf("package: strip failed\n");
        return 1;
    }
    uintmax_t bin = fs::file_size(stripped, ec), raw = fs::file_size(game, ec);
    // As a package ships it: one compressed archive of the two.
    fs::path tgz = fs::temp_directory_path() / "dulcino-package.tar.gz";
    std::string tar = "tar czf '" + tgz.string() + "' -C '" + stripped.parent_path().string() + "' '" +
                      stripped.filename().string() + "' -C '" DULCINO_SOURCE_DIR "' assets";
    uintmax_t packed = std::system(tar.c_str()) == 0 ? fs::file_size(tgz, ec) : 0;
    fs::remove(tgz, ec);
    fs::remove(stripped, ec);
    fs::path assets = DULCINO_SOURCE_DIR "/assets";
    std::map<std::string, uintmax_t> parts;
    uintmax_t total = 0;
    for (auto& f : fs::directory_iterator(assets, ec)) {
        uintmax_t n = f.is_directory() ? FolderBytes(f.path()) : f.file_size(ec);
        parts[f.path().filename().string()] = n;
        total += n;
    }
    std::printf("package: %.2f MiB = stripped binary %.2f MiB + assets %.2f MiB (aim: under 3.5 MiB); unstripped "
                "binary %.2f MiB\n",
                MiB(bin + total), MiB(bin), MiB(total), MiB(raw));
    std::printf("package: %.2f MiB as one gzip-compressed archive of both (as a package ships them)\n", MiB(packed));
    for (auto& [k, n] : parts) std::printf("  assets/%-12s %6.2f MiB\n", k.c_str(), MiB(n));
    return 0;
}
