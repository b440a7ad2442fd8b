#pragma once
// The game's sounds: one music player and a pool of effect players that grows when every player
// is busy. Effects play by a numeric id from the playlist (with a minimum replay interval per
// clip) or by clip name; music fades in over 3 seconds. Music and effects each have a switch and
// a volume, kept in four preference keys when the scripts save them. Every clip comes from the
// asset bundle "sounds".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/audio/AudioPlayer.h"
#include "app/resources/AssetObjects.h"
#include "app/root/SingletonComponent.h"
#include "platform/core/Object.h"

class AssetBundleManager;
class ResourceMgr;
namespace platform {
class PreferenceStore;
class Tween;
}  // namespace platform

struct SfxInterval {
    std::string name;
    float interval = 0.0f;
};

class AudioManager : public SingletonComponent<AudioManager> {
public:
    static constexpr const char* MusicOnPrefs = "MusicOnPrefs";
    static constexpr const char* MusicVolumePrefs = "MusicVolumePrefs";
    static constexpr const char* SoundOnPrefs = "SoundOnPrefs";
    static constexpr const char* SoundVolumePrefs = "SoundVolumePrefs";
    static constexpr const char* SoundsBundleName = "sounds";
    static constexpr float MusicFadeSeconds = 3.0f;
    // Caps on what a scene may configure.
    static constexpr int32_t MaxPoolCount = 64;
    static constexpr std::size_t MaxIntervalEntries = 1024;

    int32_t PoolCount = 5;
    float COMMON_INTERVAL = 0.2f;
    std::vector<SfxInterval> SfxIntervalConfig;

    // Where clips come from; the app root's managers unless set.
    void UseResources(ResourceMgr* resources, AssetBundleManager* bundles);

    // Music. A volume of -1 means the stored music volume.
    void PlayBGM(const std::string& clipName, float delay, float volume, bool loop);
    void StopBGM();
    void PauseBGM();
    void ResumeBGM();
    float MusicVolume() const { return musicVolume; }
    void SetMusicVolume(float volume);
    bool IsMusicOn() const { return isMuiscOn; }
    void SetIsMusicOn(bool on);
    void ChangeMusicVolumeTo(float volume);

    // Effects. A volume of -1 means the stored effect volume.
    void PlaySFX(int32_t id, float delay, float volume, bool loop);
    void PlaySFX(const std::string& clipName, float delay, float volume, bool loop);
    void PlaySFXSequence(const std::vector<std::string>& clipNames, bool loopLastOne);
    void StopSFX(const std::string& clipName);
    void StopSFX(int32_t id);
    void PauseSFX(const std::string& clipName);
    void ResumeSFX(const std::string& clipName);
    void StopAllSFX();
    void PauseAllSFX();
    void ResumeAllSFX();
    float SoundVolume() const { return sfxVolume; }
    void SetSoundVolume(float volume);
    bool IsSoundOn() const { return isSFXOn; }
    void SetIsSoundOn(bool on);
    void ChangeSoundVolumeTo(float volume);

    // Clips and the playlist.
    void AsyncLoadClip(int32_t id, const std::string& clipName, bool addToPlaylist, bool dontrelease);
    std::shared_ptr<AudioClip> LoadClip(int32_t id, const std::string& clipName, bool addToPlaylist, bool dontrelease);
    void RemoveFromPlaylist(int32_t id);
    void RemoveFromPlaylist(const std::string& clipName);
    void EmptyPlaylist() { playlist.clear(); }
    std::shared_ptr<AudioClip> PlaylistClip(int32_t id) const;
    void ReleaseClip(const std::string& clipName);
    void ClearUnusedPlayerPoolClips();

    void SaveSFXPreferences();
    void SaveBGMPreferences();
    void SaveAllPreferences();
    void ClearAllPreferences();

    AudioPlayer* BackgroundMusicPlayer() const { return backgroudMusicPlayer.Get(); }
    std::vector<AudioPlayer*> PlayerPool() const;

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void Dispose() override;

private:
    // The start's set-up, run once: by Start, or by the first call that needs the players.
    void SetUp();
    AudioPlayer* CreatePlayer(const std::string& name);
    bool CanPlay(int32_t id, AudioClip& clip) const;
    AudioPlayer* FreePlayer();
    void AddToPlaylist(int32_t id, const std::shared_ptr<AudioClip>& clip);
    std::shared_ptr<AudioClip> LoadFromBundle(const std::string& clipName) const;
    template <typename Action>
    void ForEachPlayerOf(const std::string& clipName, Action&& action);
    ResourceMgr* Resources() const;
    AssetBundleManager* Bundles() const;
    void KillFade();

    std::unordered_map<std::string, float> sfxIntervals;
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;
    bool isMuiscOn = true;
    bool isSFXOn = true;
    std::vector<std::pair<int32_t, std::shared_ptr<AudioClip>>> playlist;  // in the order added
    std::vector<platform::ObjectRef<AudioPlayer>> playerPool;
    platform::ObjectRef<AudioPlayer> backgroudMusicPlayer;
    platform::ObjectRef<ResourceMgr> resources_;
    platform::ObjectRef<AssetBundleManager> bundles_;
    std::shared_ptr<platform::Tween> fade_;
    bool started_ = false;
};
