// Makes and checks the country bundles the game downloads, and puts them where the storage stand-in
// serves them.
//   bundle_pack pack <folder> <out> --name <bundle> --kind assets|scenes
//   bundle_pack list <bundle file>
//   bundle_pack check <bundle file>
//   bundle_pack publish <bundle file> --cloud-dir <cloud folder>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "app/BundlePacker.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"

namespace {

// Runs one of four modes picked by the first argument and turns the outcome into an exit code: 0
// when done, 1 when reading, checking or writing fails, 2 for a wrong command line. The pack mode
// goes from folder to manifest to packed bytes to file. The other modes all start at ReadBundle,
// so nothing is listed or published before its bytes have passed the reader's checks. Exceptions
// thrown inside a mode end in main's catch as one line on stderr.
int Usage() {
    std::fprintf(stderr,
                 "usage: bundle_pack pack <folder> <out> --name <bundle> --kind assets|scenes\n"
                 "       bundle_pack list <bundle file>\n"
                 "       bundle_pack check <bundle file>\n"
                 "       bundle_pack publish <bundle file> --cloud-dir <cloud folder>\n");
    return 2;
}

// The checked bundle in a file; null (said on stderr) when it fails a check.
std::shared_ptr<const Engine::AssetBundle> ReadBundle(const std::string& path, std::string* bytes = nullptr) {
    auto packed = Engine::Assets::ReadFile(path);
    if (!packed) {
        std::fprintf(stderr, "bundle_pack: cannot read %s\n", path.c_str());
        return nullptr;
    }
    std::string error;
    auto bundle = Engine::AssetBundle::Read(*packed, path, &error);
    if (!bundle) std::fprintf(stderr, "bundle_pack: %s\n", error.c_str());
    // Moved out only here, after Read has had the bytes. They are handed over even when the check
    // failed, so a caller must test the returned pointer before using them.
    if (bytes) *bytes = std::move(*packed);
    return bundle;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string_view mode = argv[1];
    try {
        if (mode == "pack") {
            // Eight arguments are the program, the mode, folder, out and two flag-value pairs,
            // which may come in either order.
            if (argc != 8) return Usage();
            std::string name, kind;
            for (int i = 4; i + 1 < argc; i += 2) {
                const std::string_view flag = argv[i];
                if (flag == "--name") name = argv[i + 1];
                else if (flag == "--kind") kind = argv[i + 1];
                else return Usage();
            }
            // The same flag given twice passes the count above but leaves the other value empty,
            // and is turned away here.
            if (name.empty() || (kind != "assets" && kind != "scenes")) return Usage();
            const auto manifest = Panterra::App::BundlePacker::PackFolder(
                argv[2], name, kind == "assets" ? Engine::BundleKind::Assets : Engine::BundleKind::Scenes);
            const std::string packed = Panterra::App::BundlePacker::PackChecked(manifest);
            if (!Engine::Assets::WriteFileAtomic(argv[3], packed)) {
                std::fprintf(stderr, "bundle_pack: cannot write %s\n", argv[3]);
                return 1;
            }
            return 0;
        }
        if (mode == "list" || mode == "check") {
            if (argc != 3) return Usage();
            auto bundle = ReadBundle(argv[2]);
            if (!bundle) return 1;
            if (mode == "check") return 0;
            const bool assets = bundle->kind() == Engine::BundleKind::Assets;
            std::printf("%s (%s)\n", bundle->name().c_str(), assets ? "assets" : "scenes");
            for (const auto& entry : assets ? bundle->GetAllAssetNames() : bundle->GetAllScenePaths())
                std::printf("  %s\n", entry.c_str());
            return 0;
        }
        if (mode == "publish") {
            if (argc != 5 || std::string_view(argv[3]) != "--cloud-dir") return Usage();
            std::string bytes;
            // The bytes published are the very ones just checked; the file is not read a second
            // time.
            if (!ReadBundle(argv[2], &bytes)) return 1;
            const auto target = Panterra::App::BundlePacker::Publish(bytes, argv[4]);
            std::printf("%s\n", target.string().c_str());
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bundle_pack: %s\n", e.what());
        return 1;
    }
    return Usage();
}
