// Keeps a folder library valid while the folder has no source of its own yet.
namespace marrowbay {
[[maybe_unused]] static constexpr int kFolderLibraryAnchor = 0;
}
