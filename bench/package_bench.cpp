// The package: what `cmake --install --strip` lays out for the game — its binary and share/dulcino
// — against the aim of 3.5 MiB, with the share of each part, the unstripped binary, the desktop
// entry and icons installed beside it, and one compressed archive of it all, from the same run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

// Binary units: 1 MiB is 1,048,576 bytes, so the aim of 3.5 MiB is 3,670,016 bytes.
static double MiB(uintmax_t b) { return double(b) / (1024.0 * 1024.0); }

// A regular file gives its own size, a directory the sum of the regular files at any depth below
// it. A path that does not exist gives 0, so a part that was not installed adds nothing.
static uintmax_t Bytes(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_directory(p, ec)) return fs::is_regular_file(p, ec) ? fs::file_size(p, ec) : 0;
    uintmax_t n = 0;
    for (auto& f : fs::recursive_directory_iterator(p, ec))
        if (f.is_regular_file(ec)) n += f.file_size(ec);
    return n;
}

static std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

int main() {
    char self[4096];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return 1;
    fs::path build = fs::path(std::string(self, size_t(len))).parent_path();
    std::error_code ec;
    if (!fs::exists(build / "dulcino", ec)) {
        std::printf("package: no game binary beside the benchmarks (%s)\n", (build / "dulcino").c_str());
        return 1;
    }
    // mkdtemp overwrites the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char tmpl[] = "/tmp/dulcino-package-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    fs::path prefix = tmpl;
    // The prefix given here overrides the configured one, so the install lands in the temporary
    // directory.
    std::string install = "'" DULCINO_CMAKE "' --install " + Quoted(build) + " --prefix " + Quoted(prefix) +
                          " --strip > /dev/null";
    if (std::system(install.c_str()) != 0) {
        std::printf("package: cmake --install failed\n");
        fs::remove_all(prefix, ec);
        return 1;
    }
    fs::path share = prefix / "share" / "dulcino";
    uintmax_t bin = Bytes(prefix / "bin" / "dulcino"), assets = Bytes(share);
    std::map<std::string, uintmax_t> parts;
    // Direct entries of share/dulcino only; Bytes adds up what lies below each.
    for (auto& f : fs::directory_iterator(share, ec)) parts[f.path().filename().string()] = Bytes(f.path());
    uintmax_t desktop = Bytes(prefix / "share" / "icons") + Bytes(prefix / "share" / "applications");
    // Beside the prefix, not inside it, or tar would meet its own output while packing.
    fs::path tgz = prefix.string() + ".tar.gz";
    std::string tar = "tar czf " + Quoted(tgz) + " -C " + Quoted(prefix) + " .";
    uintmax_t packed = std::system(tar.c_str()) == 0 ? fs::file_size(tgz, ec) : 0;
    fs::remove(tgz, ec);
    // Every size from the install must be taken before this; the unstripped binary is read later,
    // from the build directory.
    fs::remove_all(prefix, ec);

    std::printf("package: %.2f MiB = stripped binary %.2f MiB + assets %.2f MiB (aim: under 3.5 MiB); unstripped "
                "binary %.2f MiB\n",
                MiB(bin + assets), MiB(bin), MiB(assets), MiB(Bytes(build / "dulcino")));
    std::printf("package: beside it the desktop entry and icons %.2f MiB; all of the install as one gzip-compressed "
                "archive %.2f MiB\n",
                MiB(desktop), MiB(packed));
    for (auto& [k, n] : parts) std::printf("  share/dulcino/%-13s %6.2f MiB\n", k.c_str(), MiB(n));
    return 0;
}
