#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/scene/DrawnState.h"
#include "platform/ui/Graphic.h"

namespace bakery {

// The name of the picture an image shows. It reads and compares as a string; every
// assignment that changes it moves Version() (and DrawnState) on, so that a check for an unchanged
// screen compares one number where it would otherwise read the name.
class SpriteName {
public:
    SpriteName() = default;
    SpriteName(std::string name) : name_(std::move(name)) {}
    SpriteName(const char* name) : name_(name) {}
    SpriteName& operator=(std::string name) {
        if (name != name_) {
            name_ = std::move(name);
            ++version_;
            DrawnState::Touch();
        }
        return *this;
    }
    SpriteName& operator=(const char* name) { return *this = std::string(name); }
    SpriteName& operator=(const SpriteName& other) { return *this = other.name_; }
    SpriteName(const SpriteName&) = default;

    operator const std::string&() const { return name_; }
    const std::string& str() const { return name_; }
    bool empty() const { return name_.empty(); }
    std::size_t size() const { return name_.size(); }
    uint32_t Version() const { return version_; }

    friend bool operator==(const SpriteName& a, const SpriteName& b) { return a.name_ == b.name_; }
    friend bool operator==(const SpriteName& a, const std::string& b) { return a.name_ == b; }
    friend bool operator==(const SpriteName& a, const char* b) { return a.name_ == b; }
    friend std::string operator+(const std::string& a, const SpriteName& b) { return a + b.name_; }
    friend std::string operator+(const char* a, const SpriteName& b) { return a + b.name_; }
    friend std::string operator+(const SpriteName& a, const char* b) { return a.name_ + b; }
    friend std::ostream& operator<<(std::ostream& out, const SpriteName& s) { return out << s.name_; }

private:
    uint32_t version_ = 0;
    std::string name_;
};

// A picture from the asset archives, optionally filled only in part (timers,
// progress rings). Content may mark an image nine-sliced with fixed borders; the
// drawer keeps those values (and notices their changes) but stretches the picture.
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool operator==(const Border&) const = default;
    };

    // Every setter moves DrawnState's version when, and only when, the value changes.
    float GetFillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { DrawnState::Change(fillMethod_, method); }
    int GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { DrawnState::Change(fillOrigin_, origin); }
    bool GetFillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { DrawnState::Change(fillClockwise_, clockwise); }
    bool GetPreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { DrawnState::Change(preserveAspect_, preserve); }
    bool GetSliced() const { return sliced_; }
    void SetSliced(bool sliced) { DrawnState::Change(sliced_, sliced); }
    // In layout units, used when sliced.
    const Border& GetBorder() const { return border_; }
    void SetBorder(const Border& border) { DrawnState::Change(border_, border); }

private:
    // What the drawer reads sits together, after the colours, so that a check of
    // an unchanged screen touches as little of the image as it can: the fill,
    // the border, and the sprite name's version before its text.
    float fillAmount_ = 1;

    FillMethod fillMethod_ = FillMethod::None;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool sliced_ = false;
    Border border_;

public:
    SpriteName sprite; // asset name; empty draws a plain rectangle of the colour
};

} // namespace bakery
