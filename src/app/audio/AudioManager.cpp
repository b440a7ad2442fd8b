/*
 * Plays music through one streaming player and effects through a pool of players, all child
 * objects of the manager. Playback calls run the one-time set-up first, then get a clip from the
 * playlist, the bundle manager or an asynchronous load, and hand it to a player. The stored
 * volumes and switches are pushed to the players when they change and applied again when an effect
 * starts. Load callbacks hold an object reference and look the manager up again, because it may be
 * gone by the time a clip arrives.
 */
#include "app/audio/AudioManager.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/resources/AssetBundleManager.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "app/storage/PlayerPrefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/EngineTweens.h"

namespace {

// Only exactly -1 selects the stored volume: with 0.8 stored, -1 gives 0.8, while 0 stays 0 and
// plays silently.
float OrStored(float volume, float stored) { return volume == -1.0f ? stored : volume; }

}  // namespace

// Passing null for either one makes its lookup fall back to the app root's manager.
void AudioManager::UseResources(ResourceMgr* resources, AssetBundleManager* bundles) {
    resources_ = resources;
    bundles_ = bundles;
}

// The choice is made on each call, so a manager set later serves the next load. Callers test the
// result for null.
ResourceMgr* AudioManager::Resources() const {
    if (ResourceMgr* own = resources_.Get()) return own;
    return GameApp::App().ResMgr();
}

AssetBundleManager* AudioManager::Bundles() const {
    if (AssetBundleManager* own = bundles_.Get()) return own;
    return GameApp::App().AssetBundleMgr();
}

// Fields of the wrong type leave the defaults alone. This has to run before SetUp, which creates
// PoolCount players and copies the intervals; later changes to either would not reach them.
void AudioManager::ReadFields(const nlohmann::json& fields) {
    SingletonComponent<AudioManager>::ReadFields(fields);
    // A configured 200 becomes 64 and -3 becomes 0; with 0 the pool starts empty and FreePlayer
    // fills it on demand.
    if (const auto count = fields.find("PoolCount"); count != fields.end() && count->is_number_integer())
        PoolCount = std::clamp(count->get<int32_t>(), 0, MaxPoolCount);
    if (const auto list = fields.find("SfxIntervalConfig"); list != fields.end() && list->is_array()) {
        // An array replaces the whole list, even when it is empty.
        SfxIntervalConfig.clear();
        for (const auto& entry : *list) {
            // The cap counts entries kept, so skipped malformed ones do not use it up.
            if (SfxIntervalConfig.size() >= MaxIntervalEntries) break;
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
            const auto interval = entry.find("interval");
            // A named entry without a numeric interval gets 0, which lets the clip replay at once,
            // whereas an unlisted clip gets COMMON_INTERVAL.
            const bool numeric = interval != entry.end() && interval->is_number();
            SfxIntervalConfig.push_back({entry["name"].get<std::string>(), numeric ? interval->get<float>() : 0.0f});
        }
    }
}

void AudioManager::Start() { SetUp(); }

// Without a game object this returns before the flag is set, so a later call can still do the
// work. The order matters: players first, then preferences, then the setters that push the
// resulting values to those players.
void AudioManager::SetUp() {
    if (started_ || !gameObject()) return;
    started_ = true;
    backgroudMusicPlayer = CreatePlayer("bgm_player");
    if (AudioPlayer* music = backgroudMusicPlayer.Get()) music->streamsClips = true;
    for (int32_t i = 0; i < PoolCount; ++i) playerPool.emplace_back(CreatePlayer("sfx_player_" + std::to_string(i)));

    // Only keys that are present override the member defaults, so a partly filled store is fine.
    if (const auto prefs = PlayerPrefs::Store()) {
        if (prefs->HasKey(MusicOnPrefs)) isMuiscOn = prefs->GetInt(MusicOnPrefs) > 0;
        if (prefs->HasKey(SoundOnPrefs)) isSFXOn = prefs->GetInt(SoundOnPrefs) > 0;
        if (prefs->HasKey(MusicVolumePrefs)) musicVolume = prefs->GetFloat(MusicVolumePrefs);
        if (prefs->HasKey(SoundVolumePrefs)) sfxVolume = prefs->GetFloat(SoundVolumePrefs);
    }
    SetIsMusicOn(isMuiscOn);
    SetIsSoundOn(isSFXOn);
    SetMusicVolume(musicVolume);
    SetSoundVolume(sfxVolume);

    // For a name listed twice emplace keeps the first entry: 0.1 followed by 0.5 stays 0.1.
    for (const SfxInterval& entry : SfxIntervalConfig) sfxIntervals.emplace(entry.name, entry.interval);
}

// Builds a child object with a source and the player that drives it. Looping and play-on-awake are
// off, so a new player waits for its first Play.
AudioPlayer* AudioManager::CreatePlayer(const std::string& name) {
    platform::GameObject* object = platform::GameObject::Create(name, gameObject());
    auto* source = object->AddComponent<platform::AudioSource>();
    source->setLoop(false);
    source->playOnAwake = false;
    auto* player = object->AddComponent<AudioPlayer>();
    player->SetSource(source);
    return player;
}

// Returns a fresh list and skips players that no longer exist, so callers need no null checks and
// may change playerPool while they hold it. The pointers are for immediate use, not for keeping.
std::vector<AudioPlayer*> AudioManager::PlayerPool() const {
    std::vector<AudioPlayer*> players;
    for (const auto& ref : playerPool)
        if (AudioPlayer* player = ref.Get()) players.push_back(player);
    return players;
}

// The fade is killed first so that it stops driving the music volume during teardown.
void AudioManager::Dispose() {
    KillFade();
    playlist.clear();
    for (AudioPlayer* player : PlayerPool()) {
        player->Stop();
        platform::Object::Destroy(player->gameObject());
    }
    playerPool.clear();
}

void AudioManager::KillFade() {
    if (fade_) fade_->kill();
    fade_.reset();
}

// Music.

void AudioManager::PlayBGM(const std::string& clipName, float delay, float volume, bool loop) {
    SetUp();
    AudioPlayer* music = BackgroundMusicPlayer();
    ResourceMgr* resources = Resources();
    if (!music || !resources) return;
    // The old music stops before the new clip is requested, so there is silence while it loads,
    // and it stays silent if the load fails.
    if (music->HasClip()) music->Stop();
    platform::ObjectRef<AudioManager> self(this);
    resources->AsyncLoadAudioClip(SoundsBundleName, clipName, false, nullptr,
                                  [self, delay, volume, loop](const std::shared_ptr<AssetObject>& loaded) {
        AudioManager* manager = self.Get();
        // The cast gives null both for a failed load and for an asset that is not an audio clip.
        auto clip = std::dynamic_pointer_cast<AudioClip>(loaded);
        if (!manager || !clip) return;
        AudioPlayer* player = manager->BackgroundMusicPlayer();
        if (!player) return;
        // The stored volume is read when the clip arrives, so a change made during loading counts.
        const float target = OrStored(volume, manager->musicVolume);
        player->Play(clip, delay, target, loop);
        // An earlier fade must end before its handle is replaced; otherwise two tweens would set
        // the same player's volume.
        manager->KillFade();
        platform::Engine* engine = platform::Engine::Current();
        // Without an engine there is no fade, and the music simply plays at the target volume that
        // Play has set.
        if (!engine) return;
        platform::ObjectRef<AudioPlayer> fading(player);
        manager->fade_ = platform::tweenManagerOf(*engine).to<float>(
            [fading] { return fading ? fading->Volume() : 0.0f; },
            [fading](const float& v) {
                if (AudioPlayer* p = fading.Get()) p->SetVolume(v);
            },
            target, MusicFadeSeconds);
        // Ties the tween to the player's lifetime.
        manager->fade_->setTarget(player, platform::aliveWhile(*player));
        // Play started at full target volume, so this brings it to silence for the fade to raise:
        // with a target of 0.8 it climbs from 0 to 0.8 in 3 seconds.
        player->SetVolume(0.0f);
    });
}

void AudioManager::StopBGM() {
    if (AudioPlayer* music = BackgroundMusicPlayer()) music->Stop();
}

void AudioManager::PauseBGM() {
    if (AudioPlayer* music = BackgroundMusicPlayer()) music->Pause();
}

void AudioManager::ResumeBGM() {
    if (AudioPlayer* music = BackgroundMusicPlayer()) music->Resume();
}

// The value is stored even when there is no player, and later PlayBGM calls with -1 use it.
void AudioManager::SetMusicVolume(float volume) {
    musicVolume = volume;
    if (AudioPlayer* music = BackgroundMusicPlayer()) music->SetVolume(volume);
}

// Switching off mutes instead of stopping, so the player keeps its clip and its state.
void AudioManager::SetIsMusicOn(bool on) {
    isMuiscOn = on;
    if (AudioPlayer* music = BackgroundMusicPlayer()) music->SetMute(!on);
}

// Changes only the player. The stored volume stays, so preferences do not save this value and the
// next PlayBGM with -1 returns to the stored one.
void AudioManager::ChangeMusicVolumeTo(float volume) {
    if (AudioPlayer* music = BackgroundMusicPlayer()) music->SetVolume(volume);
}

// Effects.

bool AudioManager::CanPlay(int32_t id, AudioClip& clip) const {
    // The interval is looked up by clip name, but running plays are matched by id. With the
    // default 0.2, a second request is refused while the first is at 0.1 seconds and accepted at
    // 0.25, where it overlaps on another player.
    const auto entry = sfxIntervals.find(clip.name());
    const float interval = entry != sfxIntervals.end() ? entry->second : COMMON_INTERVAL;
    for (AudioPlayer* player : PlayerPool())
        if (player->IsPlaying() && player->SoundId() == id && player->PlaybackPosition() < interval) return false;
    return true;
}

// Takes the first idle player; a paused one counts as busy, so its sound can still be resumed.
// With five busy players it adds "sfx_player_5" and PoolCount becomes 6. MaxPoolCount limits the
// configured size, not this growth.
AudioPlayer* AudioManager::FreePlayer() {
    for (AudioPlayer* player : PlayerPool())
        if (!player->IsPlaying()) return player;
    AudioPlayer* created = CreatePlayer("sfx_player_" + std::to_string(playerPool.size()));
    playerPool.emplace_back(created);
    PoolCount = static_cast<int32_t>(playerPool.size());
    return created;
}

void AudioManager::PlaySFX(int32_t id, float delay, float volume, bool loop) {
    SetUp();
    const std::shared_ptr<AudioClip> clip = PlaylistClip(id);
    if (!clip) {
        Log::LogWarning(fmt::format("[audio] could not found the clip id: [{0}] from playlist!", id));
        Log::LogWarning("PlaySFX clip is null id:" + std::to_string(id));
        return;
    }
    // A replay that comes too soon is dropped without a log line, as this is normal in play.
    if (!CanPlay(id, *clip)) return;
    AudioPlayer* player = FreePlayer();
    // Set on each play because a player FreePlayer has just created has not yet received the
    // switch.
    player->SetMute(!isSFXOn);
    player->Play(clip, delay, OrStored(volume, sfxVolume), loop);
    // Must follow Play, which resets the id to -1. Without the tag, CanPlay and StopSFX by id
    // would not find this sound.
    player->SetSoundId(id);
}

// Gives null when there is no bundle manager, the load fails or the asset is not an audio clip.
std::shared_ptr<AudioClip> AudioManager::LoadFromBundle(const std::string& clipName) const {
    AssetBundleManager* bundles = Bundles();
    if (!bundles) return nullptr;
    return std::dynamic_pointer_cast<AudioClip>(bundles->LoadAsset(AssetKind::AudioClip, SoundsBundleName, clipName, false));
}

// Playing by name skips the playlist and the replay interval, and the player keeps the id -1. A
// clip that cannot be loaded is passed over silently.
void AudioManager::PlaySFX(const std::string& clipName, float delay, float volume, bool loop) {
    SetUp();
    const auto clip = LoadFromBundle(clipName);
    if (!clip) return;
    AudioPlayer* player = FreePlayer();
    player->SetMute(!isSFXOn);
    player->Play(clip, delay, OrStored(volume, sfxVolume), loop);
}

// Starts all clips at once on pool players, each delayed by the summed length of those before it.
// Lengths of 1.5, 2 and 1 seconds give starts at 0, 1.5 and 3.5. Names that are empty or fail to
// load add no delay.
void AudioManager::PlaySFXSequence(const std::vector<std::string>& clipNames, bool loopLastOne) {
    SetUp();
    float delay = 0.0f;
    for (std::size_t i = 0; i < clipNames.size(); ++i) {
        if (clipNames[i].empty()) continue;
        const auto clip = LoadFromBundle(clipNames[i]);
        if (!clip) continue;
        AudioPlayer* player = FreePlayer();
        player->SetMute(!isSFXOn);
        player->Play(clip, delay, sfxVolume, loopLastOne && i + 1 == clipNames.size());
        delay += AudioPlayer::LengthOf(*clip);
    }
}

// Matches pool players by the name of the clip they hold, so several may match and the music
// player is not touched. Finished players still hold their clip and match too. The action may
// clear the clip, since the name is compared before it runs.
template <typename Action>
void AudioManager::ForEachPlayerOf(const std::string& clipName, Action&& action) {
    for (AudioPlayer* player : PlayerPool())
        if (player->HasClip() && player->Clip()->name() == clipName) action(*player);
}

void AudioManager::StopSFX(const std::string& clipName) {
    ForEachPlayerOf(clipName, [](AudioPlayer& p) { p.Stop(); });
}

void AudioManager::PauseSFX(const std::string& clipName) {
    ForEachPlayerOf(clipName, [](AudioPlayer& p) { p.Pause(); });
}

void AudioManager::ResumeSFX(const std::string& clipName) {
    ForEachPlayerOf(clipName, [](AudioPlayer& p) { p.Resume(); });
}

void AudioManager::StopSFX(int32_t id) {
    for (AudioPlayer* player : PlayerPool())
        if (player->HasClip() && player->SoundId() == id) player->Stop();
}

void AudioManager::StopAllSFX() {
    for (AudioPlayer* player : PlayerPool()) player->Stop();
}

void AudioManager::PauseAllSFX() {
    for (AudioPlayer* player : PlayerPool()) player->Pause();
}

void AudioManager::ResumeAllSFX() {
    for (AudioPlayer* player : PlayerPool()) player->Resume();
}

// Reaches idle players as well, and stores the value for later plays that pass -1.
void AudioManager::SetSoundVolume(float volume) {
    sfxVolume = volume;
    for (AudioPlayer* player : PlayerPool()) player->SetVolume(volume);
}

void AudioManager::SetIsSoundOn(bool on) {
    isSFXOn = on;
    for (AudioPlayer* player : PlayerPool()) player->SetMute(!on);
}

// A passing change for sounds now playing or paused; the stored volume and later plays are
// unaffected.
void AudioManager::ChangeSoundVolumeTo(float volume) {
    for (AudioPlayer* player : PlayerPool())
        if (player->IsPlaying()) player->SetVolume(volume);
}

// Clips and the playlist.

void AudioManager::AddToPlaylist(int32_t id, const std::shared_ptr<AudioClip>& clip) {
    // An id keeps the first clip added under it. To replace that clip, remove the id first.
    if (const auto held = PlaylistClip(id)) {
        Log::LogWarning(fmt::format("[audio] same audio clip name: [{0}] id: [{1}] try add to playlist!", held->name(), id));
        return;
    }
    playlist.emplace_back(id, clip);
}

// Clips are checked before they are added, so null here means the id is not in the playlist.
std::shared_ptr<AudioClip> AudioManager::PlaylistClip(int32_t id) const {
    for (const auto& [entryId, clip] : playlist)
        if (entryId == id) return clip;
    return nullptr;
}

void AudioManager::AsyncLoadClip(int32_t id, const std::string& clipName, bool addToPlaylist, bool dontrelease) {
    ResourceMgr* resources = Resources();
    if (!resources) {
        Log::LogError(fmt::format("[audio] load clip: [{0}] id: [{1}] failed!", clipName, id));
        return;
    }
    // The load may finish after the manager is destroyed, so the callback holds a reference it can
    // test, and its own copies of the id and name.
    platform::ObjectRef<AudioManager> self(this);
    resources->AsyncLoadAudioClip(SoundsBundleName, clipName, dontrelease, nullptr,
                                  [self, id, clipName, addToPlaylist](const std::shared_ptr<AssetObject>& loaded) {
        AudioManager* manager = self.Get();
        if (!manager) return;
        auto clip = std::dynamic_pointer_cast<AudioClip>(loaded);
        if (!clip) {
            Log::LogError(fmt::format("[audio] load clip: [{0}] id: [{1}] failed!", clipName, id));
            return;
        }
        if (addToPlaylist) manager->AddToPlaylist(id, clip);
    });
}

std::shared_ptr<AudioClip> AudioManager::LoadClip(int32_t id, const std::string& clipName, bool addToPlaylist, bool dontrelease) {
    ResourceMgr* resources = Resources();
    auto clip = resources ? resources->LoadAudioClip(SoundsBundleName, clipName, dontrelease) : nullptr;
    if (!clip) {
        Log::LogError(fmt::format("[audio] load clip: [{0}] id: [{1}] failed!", clipName, id));
        return nullptr;
    }
    // If the id is taken, this only warns; the caller still gets the new clip, while the playlist
    // keeps the old one.
    if (addToPlaylist) AddToPlaylist(id, clip);
    return clip;
}

void AudioManager::RemoveFromPlaylist(int32_t id) {
    std::erase_if(playlist, [id](const auto& entry) { return entry.first == id; });
}

// Removes only the earliest entry with that name, whereas removal by id erases each match.
void AudioManager::RemoveFromPlaylist(const std::string& clipName) {
    const auto found = std::find_if(playlist.begin(), playlist.end(),
                                    [&](const auto& entry) { return entry.second && entry.second->name() == clipName; });
    if (found != playlist.end()) playlist.erase(found);
}

// Lets go of the clip in turn: the playlist, the resource manager, then the pool players that hold
// it.
void AudioManager::ReleaseClip(const std::string& clipName) {
    RemoveFromPlaylist(clipName);
    if (ResourceMgr* resources = Resources()) resources->Remove(clipName);
    platform::Engine* engine = platform::Engine::Current();
    ForEachPlayerOf(clipName, [engine](AudioPlayer& player) {
        // Keeps the clip alive through the next two calls, which drop the player's own reference,
        // because its sound is still needed below.
        const std::shared_ptr<AudioClip> clip = player.Clip();
        player.Stop();
        // Stop returns early on a finished player and leaves its clip in place, so it is cleared
        // here as well.
        player.ClearClip();
        if (clip && clip->sound && engine) platform::AudioSystem::Of(*engine).release(*clip->sound);
        // A later play then makes a new sound, and another player sharing this clip skips the
        // release.
        if (clip) clip->sound.reset();
    });
}

// Idle players would otherwise keep finished clips in memory. Paused players count as playing and
// keep theirs.
void AudioManager::ClearUnusedPlayerPoolClips() {
    for (AudioPlayer* player : PlayerPool())
        if (!player->IsPlaying()) player->ClearClip();
}

// Preferences.

void AudioManager::SaveSFXPreferences() {
    // The setters do not write to the store, so changes last only if a save follows. The switch is
    // stored as 1 or 0, and SetUp reads any value above 0 as on.
    const auto prefs = PlayerPrefs::Store();
    if (!prefs) return;
    prefs->SetInt(SoundOnPrefs, isSFXOn ? 1 : 0);
    prefs->SetFloat(SoundVolumePrefs, sfxVolume);
    prefs->Save();
}

void AudioManager::SaveBGMPreferences() {
    const auto prefs = PlayerPrefs::Store();
    if (!prefs) return;
    prefs->SetInt(MusicOnPrefs, isMuiscOn ? 1 : 0);
    prefs->SetFloat(MusicVolumePrefs, musicVolume);
    prefs->Save();
}

void AudioManager::SaveAllPreferences() {
    SaveBGMPreferences();
    SaveSFXPreferences();
}

// Removes only the stored keys; the volumes and switches in use stay as they are.
void AudioManager::ClearAllPreferences() {
    const auto prefs = PlayerPrefs::Store();
    if (!prefs) return;
    for (const char* key : {MusicOnPrefs, MusicVolumePrefs, SoundOnPrefs, SoundVolumePrefs}) prefs->DeleteKey(key);
    prefs->Save();
}
