#pragma once
#include <string>

namespace bakery {

// The optional constant handed to a method bound from data (a button's click, an
// animation event): nothing, an integer (also an enum member), a float, a
// boolean or a text.
struct Argument {
    enum class Kind { None, Int, Float, Bool, String };
    Kind kind = Kind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;

    static Argument None() { return {}; }
    static Argument Int(int v) {
        Argument a;
        a.kind = Kind::Int;
        a.i = v;
        return a;
    }
    static Argument Float(float v) {
        Argument a;
        a.kind = Kind::Float;
        a.f = v;
        return a;
    }
    static Argument Bool(bool v) {
        Argument a;
        a.kind = Kind::Bool;
        a.b = v;
        return a;
    }
    static Argument String(std::string v) {
        Argument a;
        a.kind = Kind::String;
        a.s = std::move(v);
        return a;
    }
};

const char* ToString(Argument::Kind kind);

} // namespace bakery
