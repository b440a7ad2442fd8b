/*
 * Turns the stored fields into a running skeleton and draws it. Initialize resolves the data,
 * SetSkeletonData builds a fresh Skeleton and AnimationState from it, and from then on each update
 * advances the state, poses the bones from it and lets Redraw write one quad per bone. Until
 * SetSkeletonData has run both objects are null, so the setters and updates here return early,
 * while skeleton() and state() may not be called yet.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <nlohmann/json.hpp>

#include "platform/anim/SkeletonDataCache.h"
#include "platform/core/ContentSource.h"
#include "platform/core/Engine.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/RenderSystem.h"

namespace platform {

// Leaves out the skeleton, the state, initialized_ and the drawing caches, so the copy builds its
// own when it initializes. If the source was already initialized its pending fields are empty and
// the shared data_ is used without loading again. The skin in use carries over; the animation goes
// back to the start one.
SkeletonPlayer::SkeletonPlayer(const SkeletonPlayer& other)
    : Component(other),
      data_(other.data_),
      pendingSkeleton_(other.pendingSkeleton_),
      pendingInline_(other.pendingInline_),
      startAnimation_(other.startAnimation_),
      startLoop_(other.startLoop_),
      startSkin_(other.skeleton_ ? other.skeleton_->skin() : other.startSkin_),
      timeScale_(other.timeScale_),
      unscaledTime_(other.unscaledTime_) {}

// Only stores values. Initialize reads the skeleton, animation, loop and skin; the time settings
// count from the next frame.
void SkeletonPlayer::ReadFields(const nlohmann::json& fields) {
    if (auto it = fields.find("skeleton"); it != fields.end()) {
        // Data written inline is kept as text, so it takes the same path as loaded content.
        // Initialize prefers it when both forms are set.
        if (it->is_string()) pendingSkeleton_ = it->get<std::string>();
        else pendingInline_ = it->dump();
    }
    startAnimation_ = fields.value("animation", startAnimation_);
    startLoop_ = fields.value("loop", startLoop_);
    startSkin_ = fields.value("skin", startSkin_);
    timeScale_ = fields.value("timeScale", timeScale_);
    unscaledTime_ = fields.value("unscaledTime", unscaledTime_);
}

void SkeletonPlayer::Awake() {
    Initialize();
}

void SkeletonPlayer::Initialize() {
    if (initialized_ || !gameObject()) return;
    // Set before the work, so an early call by an owner makes the one from Awake do nothing; a
    // second run would reset the tracks. Without an object the flag stays unset and a later call
    // can still succeed.
    initialized_ = true;
    if (!pendingSkeleton_.empty() || !pendingInline_.empty()) {
        const bool inlined = !pendingInline_.empty();
        const std::string name = inlined ? gameObject()->name() : std::move(pendingSkeleton_);
        const auto text = inlined ? std::optional<std::string>(pendingInline_) : ContentSource::Of(engine()).Load(ContentKind::Skeleton, name);
        pendingSkeleton_.clear();
        pendingInline_.clear();
        try {
            // Thrown inside the try so that missing content and an asset error raised while
            // reading it share one outcome: a single warning and a placeholder.
            if (!text) throw AnimationAssetError("missing skeleton " + name);
            data_ = SkeletonDataCache::Of(engine()).Get(name, *text);
        } catch (const AnimationAssetError& error) {
            engine().log().WarningOnce("skeleton:" + name, std::string(error.what()) + " (a placeholder shows)");
            data_ = SkeletonData::Placeholder(name);
        }
    }
    // data_ may still be null here when no skeleton was named; the call then supplies the
    // placeholder. It must come before the skin and the animation, which need the new objects.
    SetSkeletonData(data_);
    if (!startSkin_.empty()) SetSkin(startSkin_);
    if (!startAnimation_.empty()) state_->SetAnimation(0, startAnimation_, startLoop_);
    // Poses and draws the start of the animation at once, without advancing it.
    Update(0.0f);
}

// Replaces both objects, so references taken earlier from skeleton() or state() dangle, and tracks
// set on the old state are gone.
void SkeletonPlayer::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = data ? std::move(data) : SkeletonData::Placeholder(gameObject() ? gameObject()->name() : "skeleton");
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<platform::AnimationState>(data_, &engine().log());
    // Callbacks stop once this component is destroyed: the listeners never see a dead holder.
    ObjectRef<Component> self(this);
    state_->SetAliveCheck([self] { return self.IsAlive(); });
    Redraw();
}

void SkeletonPlayer::SetSkin(const std::string& name) {
    if (!skeleton_) return;
    if (!skeleton_->SetSkin(name))
        engine().log().WarningOnce("skin:" + data_->name() + "/" + name, "unknown skin " + name + " of skeleton " + data_->name());
    Redraw();
}

void SkeletonPlayer::SetToSetupPose() {
    if (!skeleton_) return;
    skeleton_->SetToSetupPose();
    Redraw();
}

void SkeletonPlayer::SetSlotsToSetupPose() {
    if (!skeleton_) return;
    skeleton_->SetSlotsToSetupPose();
    Redraw();
}

void SkeletonPlayer::Update() {
    // The time scale applies only on this path: a frame of 0.02 at scale 0.5 advances 0.01, while
    // a direct Update(dt) uses dt as given.
    Update((unscaledTime_ ? time().unscaledDeltaTime() : time().deltaTime()) * timeScale_);
}

void SkeletonPlayer::Update(float dt) {
    if (!skeleton_ || IsDestroyed()) return;
    state_->Update(dt);
    // Advancing the state can run listeners, and one of them may destroy this component, so it is
    // checked again before posing and drawing.
    if (IsDestroyed()) return;
    skeleton_->Apply(*state_);
    Redraw();
}

void SkeletonPlayer::Redraw() {
    if (!gameObject() || !skeleton_) return;
    auto* mesh = GetComponent<MeshRenderer>();
    if (!mesh) mesh = gameObject()->AddComponent<MeshRenderer>();
    Prepare(*mesh);
    RenderSystem* system = RenderSystem::Of(engine());
    if (!system) return;
    const auto& bones = skeleton_->bones();
    // The sprites are looked up once per skeleton, and again only when the resolver changes.
    if (spritesData_ != data_.get() || spritesGeneration_ != system->resolverGeneration()) {
        boneSprites_.clear();
        for (const Bone& bone : bones) boneSprites_.push_back(system->FindSprite(data_->name() + "/" + bone.name()));
        spritesData_ = data_.get();
        spritesGeneration_ = system->resolverGeneration();
    }
    const auto current = state_->GetCurrent(0);
    const std::string& animation = current ? current->animationName() : data_->name();
    if (labelAnimation_ != animation || labelSkin_ != skeleton_->skin()) {
        labelAnimation_ = animation;
        labelSkin_ = skeleton_->skin();
        // Gives "walk [red]" for animation walk in skin red, and just "walk" in the default skin.
        // With nothing on track 0 the skeleton's name stands in.
        label_ = labelSkin_ != "default" ? animation + " [" + labelSkin_ + "]" : animation;
    }
    auto& quads = mesh->quads();
    // Resized rather than cleared, so each quad keeps its sprite and label for the comparisons
    // below.
    quads.resize(bones.size());
    const auto& slots = skeleton_->slots();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Bone& bone = bones[i];
        MeshQuad& quad = quads[i];
        if (quad.sprite != boneSprites_[i]) quad.sprite = boneSprites_[i];  // spares the count a change per frame
        quad.localPosition = bone.worldPosition();
        // Roots are drawn larger than other bones: at world scale 2 a root gets 1.2 and a child
        // 0.7.
        const float size = bone.data->parent < 0 ? 0.6f : 0.35f;
        quad.scale = {size * bone.worldScale, size * bone.worldScale};
        quad.rotation = bone.worldRotation;
        const Slot& slot = slots[i];
        // A hidden slot keeps its quad at zero alpha, so quad i still belongs to bone i.
        quad.color = slot.visible ? slot.color : Color{slot.color.r, slot.color.g, slot.color.b, 0.0f};
    }
    // Animation names show over the board only when asked for (a debug setting).
    static const std::string kNoLabel;
    const std::string& label = debugLabels_ ? label_ : kNoLabel;
    if (quads.front().label != label) quads.front().label = label;
}

// Runs on every redraw, so a layer set elsewhere is put back to "UI" the next time. If no such
// layer exists, the renderer keeps the one it has.
void SkeletonGraphic::Prepare(MeshRenderer& renderer) {
    if (RenderSystem* system = RenderSystem::Of(engine())) {
        const int32_t ui = system->renderer().layers().nameToLayer("UI");
        if (ui >= 0) renderer.SetLayer(ui);
    }
}

}  // namespace platform
