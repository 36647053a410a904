// SPDX-License-Identifier: MIT
// marrowbay-art OUTPUT_ROOT [--report]
// Writes every stored picture and sound of the game, icon 128 and bitmap 102 under OUTPUT_ROOT
// (pages/pictures, pages/sounds, resources), the same bytes on every run.
#include "art/src/pictures.h"
#include "art/src/program_art.h"
#include "art/src/sounds.h"
#include "art/src/wave.h"
#include "pages/stored_sounds.h"
#include "resources/program_art_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

art::Outcome<void> Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return art::Failure{"cannot make " + path.parent_path().string() + ": " + error.message()};
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        return art::Failure{"cannot write " + path.string()};
    }
    return {};
}

// How the tune is stored: stereo MS ADPCM in blocks of this many bytes; the report reads it back
// the same way.
constexpr int kMusicChannels = 2;
constexpr int kMusicBlockBytes = 1024;

// Decodes the stored music again and prints what matters for listening: the loudest sample and
// the step across the loop's seam next to the largest step anywhere in the tune.
void ReportMusic(const std::vector<std::uint8_t>& file, const std::vector<std::int16_t>& pcm) {
    const std::vector<std::int16_t> back = art::DecodeMsAdpcm(
        file.data() + art::kMsAdpcmDataOffset, file.size() - art::kMsAdpcmDataOffset,
        kMusicChannels, kMusicBlockBytes, art::kMusicFrames);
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

// Every file the tool writes, under its path below the output root.
struct StoredFile {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
};

std::filesystem::path StoredPath(const marrowbay::StoredName& stored) {
    return std::filesystem::path("pages") / stored.file;
}

art::Outcome<std::vector<StoredFile>> MakePictures() {
    art::Outcome<std::vector<art::NamedPicture>> pictures = art::GamePictures();
    if (!pictures) {
        return pictures.GetFailure();
    }
    std::vector<StoredFile> files;
    for (const art::NamedPicture& p : pictures.Value()) {
        art::Outcome<art::Bytes> gif = art::EncodeGif(p.picture);
        if (!gif) {
            return art::Failure{StoredPath(p.stored).filename().string() + ": " +
                                gif.GetFailure().why};
        }
        files.push_back({StoredPath(p.stored), gif.Value()});
    }
    return files;
}

using Tune = std::vector<std::int16_t>;

// Each stored sound and how it is made, the tune first.
struct SoundMaker {
    marrowbay::StoredName stored;
    std::vector<std::uint8_t> (*make)(const Tune& tune);
};

constexpr SoundMaker kSoundMakers[] = {
    {marrowbay::kMusicFile,
     [](const Tune& tune) {
         return art::EncodeMsAdpcmWave(tune, kMusicChannels, art::kRate, kMusicBlockBytes);
     }},
    {marrowbay::kEatSoundFile,
     [](const Tune&) { return art::EncodePcmWave(art::EatSound(), art::kRate); }},
    {marrowbay::kAwardSoundFile,
     [](const Tune&) { return art::EncodePcmWave(art::AwardSound(), art::kRate); }},
};
static_assert(std::ranges::equal(kSoundMakers, marrowbay::kStoredSoundFiles, {},
                                 &SoundMaker::stored),
              "every stored sound has its maker here, in the catalogue's order");

std::vector<StoredFile> MakeSounds(const Tune& tune) {
    std::vector<StoredFile> files;
    for (const SoundMaker& sound : kSoundMakers) {
        files.push_back({StoredPath(sound.stored), sound.make(tune)});
    }
    return files;
}

art::Outcome<std::vector<StoredFile>> MakeProgramArt() {
    const std::filesystem::path dir = "resources";
    art::Outcome<std::vector<std::uint8_t>> splash = art::SplashBitmap();
    if (!splash) {
        return art::Failure{std::string(marrowbay::kSplashFile) + ": " + splash.GetFailure().why};
    }
    return std::vector<StoredFile>{{dir / marrowbay::kIconFile, art::ApplicationIcon()},
                                   {dir / marrowbay::kSplashFile, splash.Value()}};
}

// Every file, made in memory first: one that cannot be made stops the tool before it writes.
art::Outcome<std::vector<StoredFile>> MakeAll(const std::vector<std::int16_t>& tune) {
    art::Outcome<std::vector<StoredFile>> pictures = MakePictures();
    if (!pictures) {
        return pictures.GetFailure();
    }
    art::Outcome<std::vector<StoredFile>> programArt = MakeProgramArt();
    if (!programArt) {
        return programArt.GetFailure();
    }
    std::vector<StoredFile> files = MakeSounds(tune);
    for (std::vector<StoredFile>* more : {&pictures.Value(), &programArt.Value()}) {
        std::move(more->begin(), more->end(), std::back_inserter(files));
    }
    return files;
}

art::Outcome<void> SaveAll(const std::filesystem::path& root,
                           const std::vector<StoredFile>& files) {
    for (const StoredFile& file : files) {
        if (art::Outcome<void> saved = Save(root / file.path, file.bytes); !saved) {
            return saved;
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_ROOT [--report]\n", argv[0]);
        return 2;
    }
    const bool report = argc > 2 && std::string(argv[2]) == "--report";
    const std::vector<std::int16_t> tune = art::Music();
    const art::Outcome<std::vector<StoredFile>> files = MakeAll(tune);
    const art::Outcome<void> saved = files ? SaveAll(argv[1], files.Value()) : files.GetFailure();
    if (!saved) {
        std::fprintf(stderr, "marrowbay-art: %s\n", saved.GetFailure().why.c_str());
        return 1;
    }
    if (report) {
        // The sounds come first, the tune first of them.
        ReportMusic(files.Value().front().bytes, tune);
    }
    return 0;
}
