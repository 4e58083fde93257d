/*
 * Keeps named parameters and one state machine per layer, and reads both from scene data. Game
 * code sets parameters; step() then takes at most one matching transition per layer, clears the
 * triggers it used and moves the layer's time on. All layers share the same parameters. load()
 * reads parameters before layers, because each condition is checked against the parameters known
 * by then. Queries for a layer, state or parameter that does not exist return zero, false or
 * empty, while setters warn once.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"

namespace eng {

namespace {

// Splits the types into two families, bool with trigger and int with float. param() and the
// getters compare families, not exact types.
bool isBoolLike(AnimParamType t) { return t == AnimParamType::Bool || t == AnimParamType::Trigger; }

// Gives holds() one float to compare whatever the type; a set bool or trigger counts as 1.
float numeric(const Animator::Parameter& p) {
    switch (p.type) {
        case AnimParamType::Bool:
        case AnimParamType::Trigger: return p.b ? 1.0f : 0.0f;
        case AnimParamType::Int: return static_cast<float>(p.i);
        case AnimParamType::Float: return p.f;
    }
    return 0;
}

std::string ownerPath(const Component& c) { return c.gameObject() ? c.gameObject()->path() : "?"; }

}  // namespace

// An existing parameter of the same name is replaced, its value included.
void Animator::addParameter(const std::string& name, AnimParamType type) {
    Parameter p;
    p.type = type;
    params_[name] = p;
}

// Bools and triggers are interchangeable, and so are ints and floats: scene data
// and code disagreeing on that is harmless. Other mismatches are reported once.
Animator::Parameter* Animator::param(const std::string& name, AnimParamType type, const char* what) {
    auto it = params_.find(name);
    bool ok = it != params_.end() && (isBoolLike(it->second.type) == isBoolLike(type));
    if (ok) return &it->second;
    // The key holds the calling method as well as the name, so setBool and setTrigger on the same
    // missing parameter warn once each.
    std::string key = std::string(what) + ":" + name;
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        spdlog::warn("Animator \"{}\": {} \"{}\" {}", ownerPath(*this), what, name,
                     it == params_.end() ? "does not exist" : "has another type");
    }
    return nullptr;
}

const Animator::Parameter* Animator::param(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::setBool(const std::string& name, bool v) {
    if (auto* p = param(name, AnimParamType::Bool, "setBool")) p->b = v;
}
bool Animator::getBool(const std::string& name) const {
    auto* p = param(name);
    return p && isBoolLike(p->type) && p->b;
}
// Writes both number fields, since the parameter may be declared Float: setInteger 3 is then read
// back as 3.0 by getFloat() and by the conditions.
void Animator::setInteger(const std::string& name, int v) {
    if (auto* p = param(name, AnimParamType::Int, "setInteger")) {
        p->i = v;
        p->f = static_cast<float>(v);
    }
}
int Animator::getInteger(const std::string& name) const {
    auto* p = param(name);
    if (!p || isBoolLike(p->type)) return 0;
    return p->type == AnimParamType::Int ? p->i : static_cast<int>(p->f);
}
void Animator::setFloat(const std::string& name, float v) {
    if (auto* p = param(name, AnimParamType::Float, "setFloat")) {
        p->f = v;
        // Cut towards zero, so setFloat 2.7 on an Int parameter makes getInteger() and the
        // conditions see 2.
        p->i = static_cast<int>(v);
    }
}
float Animator::getFloat(const std::string& name) const {
    auto* p = param(name);
    if (!p || isBoolLike(p->type)) return 0;
    return p->type == AnimParamType::Float ? p->f : static_cast<float>(p->i);
}
// Stays set over any number of steps until a transition that tests it is taken or it is reset.
void Animator::setTrigger(const std::string& name) {
    if (auto* p = param(name, AnimParamType::Trigger, "setTrigger")) p->b = true;
}
void Animator::resetTrigger(const std::string& name) {
    if (auto* p = param(name, AnimParamType::Trigger, "resetTrigger")) p->b = false;
}
bool Animator::isTriggerSet(const std::string& name) const { return getBool(name); }

// The pointer leads into the layer's own state list, so do not keep it across load(), which
// rebuilds the layers.
const Animator::State* Animator::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return nullptr;
    const Layer& l = layers_[layer];
    if (l.current < 0 || l.current >= static_cast<int>(l.states.size())) return nullptr;
    return &l.states[l.current];
}

std::string Animator::currentStateName(int layer) const {
    const State* s = currentState(layer);
    return s ? s->name : std::string();
}

std::string Animator::currentClipName(int layer) const {
    const State* s = currentState(layer);
    return s ? s->clip : std::string();
}

// Not wrapped at the end of a state: time 5 in a state of length 2 gives 2.5. A state without
// length gives 0 here, although step() counts it as finished.
float Animator::normalizedTime(int layer) const {
    const State* s = currentState(layer);
    if (!s) return 0;
    return s->length > 0 ? layers_[layer].time / s->length : 0;
}

bool Animator::hasState(const std::string& name, int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    for (auto& s : layers_[layer].states)
        if (s.name == name) return true;
    return false;
}

// Looks for a state name first and for a clip name only if no state matches, so a state wins over
// another one's clip of the same name. Playing the current state starts it again. An unknown name
// leaves the layer as it was.
void Animator::play(const std::string& name, int layer, float normalizedTime) {
    if (layer < 0 || layer >= layerCount()) {
        spdlog::warn("Animator \"{}\": no layer {} to play \"{}\"", ownerPath(*this), layer, name);
        return;
    }
    Layer& l = layers_[layer];
    int found = -1;
    for (std::size_t i = 0; i < l.states.size() && found < 0; ++i)
        if (l.states[i].name == name) found = static_cast<int>(i);
    for (std::size_t i = 0; i < l.states.size() && found < 0; ++i)
        if (l.states[i].clip == name) found = static_cast<int>(i);
    if (found < 0) {
        std::string key = "play:" + name;
        if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            warned_.push_back(key);
            spdlog::warn("Animator \"{}\": no state \"{}\"", ownerPath(*this), name);
        }
        return;
    }
    l.current = found;
    // The start is a share of the length: 0.5 in a state of length 2 sets time to 1.
    l.time = normalizedTime * l.states[found].length;
}

// Returns the index that the other methods take as layer. A layer with states but no current one
// starts in its first state.
int Animator::addLayer(Layer layer) {
    if (layer.current < 0 && !layer.states.empty()) layer.current = 0;
    layers_.push_back(std::move(layer));
    return layerCount() - 1;
}

// All conditions must hold. An empty list holds too, so such a transition depends on its exit time
// alone.
bool Animator::holds(const Transition& t) const {
    for (auto& c : t.conditions) {
        const Parameter* p = param(c.param);
        // An unknown parameter fails the condition whatever the operator, IfNot included.
        if (!p) return false;
        float v = numeric(*p);
        bool ok = false;
        switch (c.op) {
            case Op::If: ok = v != 0; break;
            case Op::IfNot: ok = v == 0; break;
            case Op::Eq: ok = v == c.value; break;
            case Op::Ne: ok = v != c.value; break;
            case Op::Gt: ok = v > c.value; break;
            case Op::Lt: ok = v < c.value; break;
            case Op::Ge: ok = v >= c.value; break;
            case Op::Le: ok = v <= c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called for a transition that is taken, not for one merely tested, so a trigger survives until it
// has had an effect. Plain bools keep their value. As layers are stepped in order, a trigger used
// by an earlier layer is already clear for the later ones.
void Animator::consumeTriggers(const Transition& t) {
    for (auto& c : t.conditions) {
        auto it = params_.find(c.param);
        if (it != params_.end() && it->second.type == AnimParamType::Trigger) it->second.b = false;
    }
}

// Transitions are judged on the time reached by the previous step, and only then is dt added, so a
// state entered here gets the whole dt at its own speed.
void Animator::step(float dt) {
    for (Layer& l : layers_) {
        if (l.states.empty()) continue;
        if (l.current < 0) l.current = 0;
        const State& cur = l.states[l.current];
        // A state without length counts as played through, so it can satisfy an exit time of up to
        // 1 at once.
        float nt = cur.length > 0 ? l.time / cur.length : 1.0f;
        const Transition* taken = nullptr;
        // Transitions from any state come first, then those of the current state.
        for (int pass = 0; pass < 2 && !taken; ++pass) {
            for (auto& t : l.transitions) {
                // The first pass lets through only transitions with a negative from, the second
                // only the others.
                if ((pass == 0) != (t.from < 0)) continue;
                if (pass == 1 && t.from != l.current) continue;
                // Without this, an any-state transition whose conditions stay true would restart
                // its target on every step.
                if (t.from < 0 && t.to == l.current && !t.canTransitionToSelf) continue;
                // With no exit time given, a transition without conditions waits for one full run
                // (1), and one with conditions does not wait (-1).
                float exitTime = t.exitTime >= 0 ? t.exitTime : (t.conditions.empty() ? 1.0f : -1.0f);
                // As nt is not wrapped, an exit time of 0.75 in a state of length 2 is met from
                // time 1.5 on, in later rounds of a loop as well.
                if (exitTime >= 0 && nt < exitTime) continue;
                if (!holds(t)) continue;
                taken = &t;
                break;
            }
        }
        if (taken) {
            consumeTriggers(*taken);
            // Keeps a target index outside the list within the layer's states.
            l.current = std::clamp(taken->to, 0, static_cast<int>(l.states.size()) - 1);
            l.time = 0;
        }
        // Time simply grows past the length, whether or not the state loops; normalizedTime() and
        // exit times rely on that.
        l.time += dt * speed * l.states[l.current].speed;
    }
}

void Animator::update() { step(Runtime::get().time().deltaTime); }

namespace {

// Accepts symbols and words, matched exactly by case. An unknown text returns false and leaves op
// untouched.
bool parseOp(const std::string& s, Animator::Op& op) {
    using Op = Animator::Op;
    static const std::pair<const char*, Op> names[] = {
        {"==", Op::Eq},      {"!=", Op::Ne},   {">", Op::Gt},        {"<", Op::Lt},       {">=", Op::Ge},
        {"<=", Op::Le},      {"if", Op::If},   {"ifnot", Op::IfNot}, {"Equals", Op::Eq},  {"NotEqual", Op::Ne},
        {"Greater", Op::Gt}, {"Less", Op::Lt}, {"If", Op::If},       {"IfNot", Op::IfNot}};
    for (auto& [n, o] : names)
        if (s == n) {
            op = o;
            return true;
        }
    return false;
}

// Turns true into 1 and false into 0, the same scale numeric() uses, so the two can be compared.
float jsonNumber(const Json& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
    if (v.is_number()) return v.get<float>();
    throw std::runtime_error("condition value must be a number or a bool");
}

}  // namespace

// Needs params_ filled beforehand. Errors are thrown with the layer half filled; load() catches
// them and drops all layers.
void Animator::loadLayer(const Json& d, Layer& layer) {
    read(d, "name", layer.name);
    if (auto it = d.find("states"); it != d.end()) {
        for (auto& s : *it) {
            State st;
            // A bare string is short for a state with that name and default settings.
            if (s.is_string()) {
                st.name = s.get<std::string>();
            } else {
                read(s, "name", st.name);
                read(s, "length", st.length);
                read(s, "loop", st.loop);
                read(s, "speed", st.speed);
                read(s, "clip", st.clip);
            }
            // A state without a clip plays the one named like itself.
            if (st.clip.empty()) st.clip = st.name;
            layer.states.push_back(std::move(st));
        }
    }
    // Names become indices here, so step() compares numbers only. With duplicate names the first
    // state wins.
    auto stateIndex = [&](const std::string& n) {
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == n) return static_cast<int>(i);
        throw std::runtime_error("no state \"" + n + "\"");
    };
    layer.current = layer.states.empty() ? -1 : 0;
    // A defaultState that is absent or not a string leaves the first state current.
    if (auto it = d.find("defaultState"); it != d.end() && it->is_string())
        layer.current = stateIndex(it->get<std::string>());
    if (auto it = d.find("transitions"); it != d.end()) {
        for (auto& t : *it) {
            Transition tr;
            std::string from = t.value("from", "Any");
            // -1 marks a transition from any state, which step() tests before the others. Leaving
            // out "from" means the same.
            tr.from = (from == "Any" || from == "AnyState") ? -1 : stateIndex(from);
            tr.to = stateIndex(t.at("to").get<std::string>());
            read(t, "exitTime", tr.exitTime);
            read(t, "canTransitionToSelf", tr.canTransitionToSelf);
            if (auto cs = t.find("conditions"); cs != t.end()) {
                for (auto& c : *cs) {
                    Condition cond;
                    if (c.is_string()) {
                        cond.param = c.get<std::string>();
                    } else if (c.is_object()) {
                        cond.param = c.at("param").get<std::string>();
                        if (!parseOp(c.value("op", "if"), cond.op))
                            throw std::runtime_error("unknown condition \"" + c.value("op", "") + "\"");
                        if (c.contains("value")) cond.value = jsonNumber(c["value"]);
                    } else if (c.is_array() && !c.empty()) {
                        // ["alive", true] tests for equality with 1, and ["speed", ">", 0.5] names
                        // its operator. An array with the name alone keeps the operator and value
                        // a new Condition has.
                        cond.param = c.at(0).get<std::string>();
                        if (c.size() == 2) {
                            cond.op = Op::Eq;
                            cond.value = jsonNumber(c[1]);
                        } else if (c.size() >= 3) {
                            std::string op = c[1].get<std::string>();
                            if (!parseOp(op, cond.op)) throw std::runtime_error("unknown condition \"" + op + "\"");
                            cond.value = jsonNumber(c[2]);
                        }
                    } else {
                        throw std::runtime_error("a condition is [name], [name, value] or [name, op, value]");
                    }
                    // Caught while loading, because holds() would otherwise quietly refuse the
                    // transition for ever.
                    if (!params_.count(cond.param))
                        throw std::runtime_error("condition on unknown parameter \"" + cond.param + "\"");
                    tr.conditions.push_back(std::move(cond));
                }
            }
            layer.transitions.push_back(std::move(tr));
        }
    }
}

void Animator::load(const Json& d, SceneLoader&) {
    read(d, "speed", speed);
    try {
        if (auto it = d.find("parameters"); it != d.end()) {
            for (auto& p : *it) {
                std::string name = p.at("name").get<std::string>();
                std::string type = p.value("type", "bool");
                Parameter par;
                if (type == "bool") par.type = AnimParamType::Bool;
                else if (type == "int" || type == "integer") par.type = AnimParamType::Int;
                else if (type == "float") par.type = AnimParamType::Float;
                else if (type == "trigger") par.type = AnimParamType::Trigger;
                else throw std::runtime_error("unknown parameter type \"" + type + "\"");
                if (auto dv = p.find("default"); dv != p.end() && !dv->is_null()) {
                    // One default fills all three fields, so any getter has a matching value: 2.5
                    // gives true, 2 and 2.5.
                    float v = jsonNumber(*dv);
                    par.b = v != 0;
                    par.i = static_cast<int>(v);
                    par.f = v;
                }
                params_[name] = par;
            }
        }
        // Emptied first, so loading again does not stack new layers on the old ones.
        layers_.clear();
        // States at the top level form layer 0 and the entries of "layers" follow; with both
        // present and two entries, the indices run from 0 to 2.
        if (d.contains("states")) {
            Layer base;
            loadLayer(d, base);
            layers_.push_back(std::move(base));
        }
        if (auto it = d.find("layers"); it != d.end())
            for (auto& ld : *it) {
                Layer l;
                loadLayer(ld, l);
                layers_.push_back(std::move(l));
            }
    } catch (const std::exception& e) {
        // A broken state machine leaves the figure still, never the game down.
        spdlog::error("Animator \"{}\": {}", ownerPath(*this), e.what());
        // Dropping every layer leaves no half-built machine behind: step() then has nothing to do
        // and state queries come back empty. Parameters read before the error remain, so setters
        // for them still work.
        layers_.clear();
    }
}

}  // namespace eng
