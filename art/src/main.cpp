// marrowbay-art OUTPUT_ROOT [--report]
// Writes every stored picture and sound of the game, icon 128 and bitmap 102 under OUTPUT_ROOT
// (pages/pictures, pages/sounds, resources), the same bytes on every run.
#include "art/src/pictures.h"
#include "art/src/program_art.h"
#include "art/src/sounds.h"
#include "art/src/wave.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Decodes the stored music again and prints what matters for listening: the loudest sample and
// the step across the loop's seam next to the largest step anywhere in the tune.
void ReportMusic(const std::vector<std::uint8_t>& file, const std::vector<std::int16_t>& pcm) {
    constexpr std::size_t kHeader = 12 + 8 + 50 + 12 + 8; // RIFF, fmt, fact, data headers
    const std::vector<std::int16_t> back = art::DecodeMsAdpcm(
        file.data() + kHeader, file.size() - kHeader, 2, 1024, art::kMusicFrames);
    int peak = 0, maxStep = 0;
    double err = 0, sig = 0;
    for (std::size_t i = 0; i < back.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(back[i])));
        if (i >= 2) {
            maxStep = std::max(maxStep, std::abs(back[i] - back[i - 2]));
        }
        const double e = static_cast<double>(back[i]) - pcm[i];
        err += e * e;
        sig += static_cast<double>(pcm[i]) * pcm[i];
    }
    const std::size_t n = back.size();
    std::printf("music: %zu frames, peak %d, ADPCM SNR %.1f dB\n", n / 2, peak,
                10 * std::log10(sig / std::max(err, 1.0)));
    std::printf("music: seam step L %d R %d (largest step anywhere %d); last %d %d first %d %d\n",
                std::abs(back[0] - back[n - 2]), std::abs(back[1] - back[n - 1]), maxStep,
                back[n - 2], back[n - 1], back[0], back[1]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_ROOT [--report]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const bool report = argc > 2 && std::string(argv[2]) == "--report";
    try {
        for (const art::NamedPicture& p : art::GamePictures()) {
            Save(root / "pages" / "pictures" / p.file, art::EncodeGif(p.picture));
        }
        const std::vector<std::int16_t> tune = art::Music();
        const std::vector<std::uint8_t> s1 = art::EncodeMsAdpcmWave(tune, 2, art::kRate, 1024);
        Save(root / "pages" / "sounds" / "s1.wav", s1);
        Save(root / "pages" / "sounds" / "eat2.wav",
             art::EncodePcmWave(art::EatSound(), art::kRate));
        Save(root / "pages" / "sounds" / "take2.wav",
             art::EncodePcmWave(art::AwardSound(), art::kRate));
        Save(root / "resources" / "icon128.ico", art::ApplicationIcon());
        Save(root / "resources" / "bitmap102.bmp", art::SplashBitmap());
        if (report) {
            ReportMusic(s1, tune);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marrowbay-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
