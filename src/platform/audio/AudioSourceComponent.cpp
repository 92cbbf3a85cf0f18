#include "platform/audio/AudioSourceComponent.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"

namespace bakery {

void AudioSourceComponent::Awake() { EnsureSource(); }

void AudioSourceComponent::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSourceComponent::OnDisable() { Stop(); }

void AudioSourceComponent::OnDestroy() { source_.reset(); }

AudioSource* AudioSourceComponent::EnsureSource() {
    // A clip or bus changed after the object was built needs a source of its own.
    if (source_ && source_->Clip() == clip && source_->Bus() == bus) return source_.get();
    // Objects built before the program set up audio get their source on first use.
    AudioSystem* audio = AudioService::Current();
    if (!audio) return nullptr;
    source_ = audio->CreateSource(clip, bus);
    source_->SetLoop(loop);
    source_->SetVolume(volume);
    source_->SetPan(pan);
    return source_.get();
}

void AudioSourceComponent::Play() {
    if (!IsActiveInHierarchy()) return;
    AudioSource* source = EnsureSource();
    if (!source || !AudioService::PrepareClip(clip)) return;
    source->Play();
}

void AudioSourceComponent::Stop() {
    if (source_) source_->Stop();
}

bool AudioSourceComponent::IsPlaying() const { return source_ && source_->IsPlaying(); }

double AudioSourceComponent::TimePlayed() const { return source_ ? source_->TimePlayed() : 0; }

void AudioSourceComponent::SetPan(float value) {
    pan = value;
    if (source_) source_->SetPan(value);
}

float AudioSourceComponent::Pan() const { return source_ ? source_->Pan() : pan; }

void AudioSourceComponent::SetVolume(float value) {
    volume = value;
    if (source_) source_->SetVolume(value);
}

} // namespace bakery
