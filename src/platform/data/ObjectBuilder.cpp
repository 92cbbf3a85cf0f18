/*
 * Builds trees of game objects from JSON, either a whole scene or one template instance with
 * optional overrides. Build makes one object and recurses into its children; a node that names a
 * template goes to Instance, which pushes a layer of overrides and calls Build again on the
 * template's root. The place being read is kept in site_, so the first error can say where it
 * arose, and failed_ then makes the remaining steps stop early. References and deferred actions
 * are queued during building and run by Finish, which therefore comes after the build calls. A
 * failed Finish, or Abort, removes the objects built.
 */
#include "platform/data/ObjectBuilder.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeBuilder.h"

namespace bakery {
namespace {

using json = nlohmann::json;

// Deeper trees than this are broken data, and would exhaust the stack.
constexpr int kMaxDepth = 64;

constexpr std::string_view kObjectKeys[] = {"name", "tag", "active", "rect", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"template", "name", "tag", "active", "rect", "overrides", "children"};
constexpr std::string_view kOverrideKeys[] = {"active", "tag", "rect", "components"};
// The first six keys stand in the same order as the targets table in ApplyRect, which pairs them
// by index; a change to one order must be made in both. "inset" comes last because it is handled
// apart.
constexpr std::string_view kRectKeys[] = {"anchorMin",        "anchorMax",  "pivot", "sizeDelta",
                                          "anchoredPosition", "localScale", "inset"};

template <size_t N>
bool OneOf(std::string_view key, const std::string_view (&keys)[N]) {
    for (std::string_view k : keys)
        if (k == key) return true;
    return false;
}

// Names come from the data and may hold line breaks; a message stays one line.
void OneLine(std::string& s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Path of `o` below `root` ("." for the root itself); false when `o` is outside it.
bool RelativePath(const GameObject* o, const GameObject* root, std::string& out) {
    if (o == root) {
        out = ".";
        return true;
    }
    std::vector<const std::string*> names;
    // Names are gathered from the object upwards and joined in reverse below: an object C under B
    // under the root gives {C, B} and then "B/C". Running out of parents means the root was not an
    // ancestor.
    for (; o && o != root; o = o->Parent()) names.push_back(&o->name);
    if (!o) return false;
    out.clear();
    for (size_t i = names.size(); i-- > 0;) {
        out += *names[i];
        if (i) out += '/';
    }
    return true;
}

} // namespace

// Overrides of one template instance: paths below its root mapped to changes.
struct ObjectBuilder::Layer {
    GameObject* root = nullptr; // set once the instance root exists
    const json* table = nullptr;
    // The file and reference root in force where the overrides were written, so their errors and
    // object paths belong to the outer file and not to the template.
    Scope scope;
    // Paths that matched an object during the build. Instance compares them with the table
    // afterwards to find overrides that hit nothing.
    std::vector<std::string> used;
};

// The instance node whose template root is being built: its name, tag, active and
// rect win over the template's, as an override of the root would.
struct ObjectBuilder::InstanceRoot {
    const json* node = nullptr; // null for a run-time instance
    Scope scope;
    // An index and not a pointer, because nested instances push onto layers_ while this one is
    // still being built.
    size_t layer = 0;
    std::string_view defaultName;
};

// Field values an override gives one component type of one object.
struct ObjectBuilder::Patch {
    // A view of a key inside the overrides JSON, so that JSON must stay alive while the object is
    // built.
    std::string_view type;
    const json* fields = nullptr;
    Scope scope;
    bool used = false;
};

ObjectBuilder::ObjectBuilder(Scene& scene, const TemplateLibrary& templates)
    : scene_(scene), templates_(templates), types_(TypeRegistry::Global()) {}

// Defaulted here, where Layer is a complete type, as destroying the stored layers requires.
ObjectBuilder::~ObjectBuilder() = default;

Result<json> ObjectBuilder::Parse(std::string_view text, const std::string& file) {
    std::string error;
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep where and why.
        std::string what = e.what();
        // The tag is cut only when the text starts with it and its closing bracket is found, so a
        // differently worded message passes through whole.
        const size_t tag = what.find("] ");
        if (what.starts_with("[json.exception") && tag != std::string::npos) what.erase(0, tag + 2);
        error = file + ": " + what;
        OneLine(error);
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
    }
    return Result<json>::Fail(std::move(error));
}

void ObjectBuilder::FailAt(Site site, const std::string& message) {
    // The first failure wins; later ones are often only its consequences and would hide the cause.
    if (failed_) return;
    failed_ = true;
    std::string s = (site.scope.file ? *site.scope.file : std::string("?")) + ": ";
    if (site.object || !site.pending.empty()) {
        if (site.object) s += site.object->Path();
        // The pending part names an object that does not exist yet, placed below its parent. If
        // the parent's path is A/B and the third child has no name, the message reads "file:
        // A/B/[2]: ...".
        if (!site.pending.empty()) s += (site.object ? "/" : "") + site.pending;
        s += ": ";
    }
    if (!site.component.empty()) {
        s += "component " + std::string(site.component);
        if (!site.field.empty()) s += " field " + Quoted(site.field);
        s += ": ";
    } else if (!site.field.empty()) {
        s += (site.inRect ? "rect " : "") + Quoted(site.field) + ": ";
    }
    error_ = s + message;
    OneLine(error_);
}

void ObjectBuilder::Fail(const std::string& message) { FailAt(site_, message); }

void ObjectBuilder::ResolveObject(const std::string& path, std::function<void(GameObject*)> assign) {
    // The current site is stored with the request because site_ will have moved on by the time
    // Finish runs. It supplies both the root that the path is resolved from and the place to name
    // if the lookup fails.
    requests_.push_back({path, site_, std::move(assign)});
}

void ObjectBuilder::Defer(std::function<void()> action) { deferred_.emplace_back(site_, std::move(action)); }

void ObjectBuilder::BuildScene(const json& document, const std::string& file) {
    // The scope keeps a pointer to the file name, and queued requests copy that scope, so the
    // string must outlive Finish. Having no reference root makes paths in a scene resolve through
    // the whole scene.
    const Scope scope{&file, nullptr};
    site_ = Site{scope};
    if (!document.is_object()) {
        Fail("a scene must be an object with \"objects\", found " + std::string(JsonTypeName(document)));
        return;
    }
    for (const auto& [key, _] : document.items())
        if (key != "objects") return Fail("unknown key " + Quoted(key));
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) return Fail("\"objects\" must be a list of objects");
    for (size_t i = 0; i < objects->size() && !failed_; ++i) Build((*objects)[i], nullptr, scope, 0, i, nullptr);
}

GameObject* ObjectBuilder::BuildInstance(std::string_view templateName, GameObject* parent, const json* overrides,
                                         const std::string& overridesFile) {
    const Scope scope{&overridesFile, nullptr};
    const size_t index = parent ? parent->ChildCount() : scene_.Roots().size();
    // There is no instance node here, so the root takes the template's own name or, failing that,
    // the template name. Depth starts at 0 even under a parent, which gets the new object recorded
    // for Discard. The file name must stay alive until Finish, as with a scene.
    return Instance(nullptr, templateName, parent, scope, 0, index, overrides);
}

GameObject* ObjectBuilder::Build(const json& node, GameObject* parent, Scope scope, int depth, size_t index,
                                 const InstanceRoot* instance) {
    if (failed_) return nullptr;
    site_ = Site{scope, parent, "[" + std::to_string(index) + "]"};
    if (!node.is_object()) {
        Fail("an object must be a JSON object, found " + std::string(JsonTypeName(node)));
        return nullptr;
    }
    // The name replaces the index in error messages as soon as it is known to be usable; a bad
    // name is reported further down with the index still in place.
    if (auto name = node.find("name");
        name != node.end() && name->is_string() && !name->get_ref<const std::string&>().empty())
        site_.pending = name->get_ref<const std::string&>();
    if (depth > kMaxDepth) {
        Fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (auto t = node.find("template"); t != node.end()) {
        // Instance calls Build with the root's InstanceRoot set, so a "template" key found at that
        // point would stack one template directly on another.
        if (instance) {
            Fail("a template's root cannot itself be a template instance");
            return nullptr;
        }
        if (!t->is_string()) {
            Fail("\"template\" must be a text, found " + std::string(JsonTypeName(*t)));
            return nullptr;
        }
        const json* overrides = nullptr;
        if (auto o = node.find("overrides"); o != node.end()) overrides = &*o;
        return Instance(&node, t->get_ref<const std::string&>(), parent, scope, depth, index, overrides);
    }
    for (const auto& [key, _] : node.items())
        if (!OneOf(key, kObjectKeys)) {
            Fail("unknown key " + Quoted(key));
            return nullptr;
        }

    // The instance node names the root; failing that the template does, or its name.
    const json* nameSource = nullptr;
    // The order of choice is the instance node's name, then the template root's, then the template
    // name. A name that is present but empty or not a text is an error and does not fall through
    // to the next choice.
    if (instance && instance->node && instance->node->contains("name")) nameSource = &(*instance->node)["name"];
    else if (node.contains("name")) nameSource = &node["name"];
    std::string name;
    if (nameSource) {
        if (!nameSource->is_string() || nameSource->get_ref<const std::string&>().empty()) {
            Fail("\"name\" must be a non-empty text");
            return nullptr;
        }
        name = nameSource->get_ref<const std::string&>();
    } else if (instance) {
        name = std::string(instance->defaultName);
    } else {
        Fail("an object needs a \"name\"");
        return nullptr;
    }

    GameObject* o = scene_.CreateObject(name, parent);
    // Only the tops of built trees are recorded, since their children go with them when they are
    // discarded.
    if (depth == 0) built_.push_back(o);
    if (instance) {
        // The layer needs its root before CollectOverrides runs, because paths are measured from
        // it. Setting refRoot makes references written in the template resolve inside this copy;
        // scope is passed by value, so only this object and what is built below it see the change.
        layers_[instance->layer].root = o;
        scope.refRoot = o;
    }

    // The active flag is gathered in a local and applied once, after every source has spoken. A
    // template that says false under an instance that says true therefore never switches the
    // object off on the way.
    bool active = true;
    std::vector<Patch> patches;
    ApplyAttributes(node, scope, *o, active);
    // This comes after the template's own attributes and before the overrides, so the instance
    // node beats the template and an override of "." beats both.
    if (instance && instance->node) ApplyAttributes(*instance->node, instance->scope, *o, active);
    CollectOverrides(*o, active, patches);
    if (failed_) return nullptr;
    if (!active) o->SetActive(false);

    AddComponents(node, scope, *o, patches);
    if (failed_) return nullptr;

    if (auto children = node.find("children"); children != node.end()) {
        // Reading the components has left site_ on some field, so it is set back to the object
        // before the children are checked.
        site_ = Site{scope, o};
        if (!children->is_array()) {
            Fail("\"children\" must be a list of objects");
            return nullptr;
        }
        // Children get a null InstanceRoot because only the template's root takes its name and
        // attributes from the instance node. They keep this scope, and with it the template's
        // reference root.
        for (size_t i = 0; i < children->size() && !failed_; ++i)
            Build((*children)[i], o, scope, depth + 1, i, nullptr);
    }
    return failed_ ? nullptr : o;
}

GameObject* ObjectBuilder::Instance(const json* node, std::string_view templateName, GameObject* parent, Scope scope,
                                    int depth, size_t index, const json* overrides) {
    site_ = Site{scope, parent,
                 node && node->contains("name") && (*node)["name"].is_string() ? (*node)["name"].get<std::string>()
                                                                               : "[" + std::to_string(index) + "]"};
    if (node)
        for (const auto& [key, _] : node->items())
            if (!OneOf(key, kInstanceKeys)) {
                Fail("unknown key " + Quoted(key));
                return nullptr;
            }
    const TemplateLibrary::Source source = templates_.Find(templateName);
    if (!source.root) {
        Fail("unknown template " + Quoted(templateName));
        return nullptr;
    }
    // The stack holds the templates now being expanded, so this catches both a template that holds
    // itself and a longer loop such as A, B, A. The depth limit would stop the loop too, but only
    // after many copies and with a less telling message.
    for (const std::string& open : templateStack_)
        if (open == templateName) {
            Fail("template " + Quoted(templateName) + " contains itself");
            return nullptr;
        }
    if (overrides && !overrides->is_object()) {
        Fail("\"overrides\" must map object paths to changes, found " + std::string(JsonTypeName(*overrides)));
        return nullptr;
    }

    // The root stays null until Build has created the object. The layer remains on the stack while
    // the whole instance is built, so each object below it can look up its own path.
    layers_.push_back(Layer{nullptr, overrides, scope, {}});
    const size_t layer = layers_.size() - 1;
    const InstanceRoot root{node, scope, layer, templateName};
    templateStack_.emplace_back(templateName);
    GameObject* o = Build(*source.root, parent, Scope{source.file, nullptr}, depth, index, &root);
    // Popped before the instance's added children are built, so an instance may place another copy
    // of the same template beneath itself. The override layer is still open, so its paths can
    // reach those children as well.
    templateStack_.pop_back();

    // Children the instance adds are written in the outer file, and so are their references.
    if (o && node)
        if (auto children = node->find("children"); children != node->end()) {
            site_ = Site{scope, o};
            if (!children->is_array()) Fail("\"children\" must be a list of objects");
            else
                for (size_t i = 0; i < children->size() && !failed_; ++i)
                    Build((*children)[i], o, scope, depth + 1, o->ChildCount(), nullptr);
        }

    // Unmatched paths are looked for only after a complete build; after a failure, many objects
    // would simply not have been reached. A misspelled path ends up here instead of being ignored.
    if (o && !failed_ && overrides) {
        const Layer& l = layers_[layer];
        for (const auto& [path, _] : overrides->items())
            if (std::find(l.used.begin(), l.used.end(), path) == l.used.end()) {
                FailAt(Site{scope, o}, "override of unknown object " + Quoted(path));
                break;
            }
    }
    layers_.pop_back();
    return failed_ ? nullptr : o;
}

// Called once for each source of attributes, from weakest to strongest. A key that is present
// replaces the earlier value and an absent one leaves it alone; the active flag goes back to the
// caller and is not set on the object here.
void ObjectBuilder::ApplyAttributes(const json& node, Scope scope, GameObject& object, bool& active) {
    site_ = Site{scope, &object};
    if (auto tag = node.find("tag"); tag != node.end()) {
        if (!tag->is_string()) return Fail("\"tag\" must be a text, found " + std::string(JsonTypeName(*tag)));
        object.tag = tag->get_ref<const std::string&>();
    }
    if (auto a = node.find("active"); a != node.end()) {
        if (!a->is_boolean()) return Fail("\"active\" must be a boolean, found " + std::string(JsonTypeName(*a)));
        active = a->get<bool>();
    }
    if (auto rect = node.find("rect"); rect != node.end()) ApplyRect(*rect, object.rect);
}

void ObjectBuilder::ApplyRect(const json& rect, RectTransform& rt) {
    if (!rect.is_object()) return Fail("\"rect\" must be an object, found " + std::string(JsonTypeName(rect)));
    for (const auto& [key, _] : rect.items())
        if (!OneOf(key, kRectKeys)) return Fail("unknown key " + Quoted(key) + " in \"rect\"");
    const auto inset = rect.find("inset");
    // The pivot and the local scale may still accompany an inset, as it does not replace them.
    if (inset != rect.end() && (rect.contains("anchorMin") || rect.contains("anchorMax") ||
                                rect.contains("anchoredPosition") || rect.contains("sizeDelta")))
        return Fail("\"inset\" sets the anchors and offsets; it cannot be combined with them");

    site_.inRect = true;
    // Fixed order: the pivot must be in place before an inset is turned into offsets.
    struct Target {
        Vec2 (*get)(const RectTransform&);
        void (*set)(RectTransform&, Vec2);
    };
    static constexpr Target targets[] = {
        {[](const RectTransform& r) { return r.AnchorMin(); }, [](RectTransform& r, Vec2 v) { r.SetAnchorMin(v); }},
        {[](const RectTransform& r) { return r.AnchorMax(); }, [](RectTransform& r, Vec2 v) { r.SetAnchorMax(v); }},
        {[](const RectTransform& r) { return r.Pivot(); }, [](RectTransform& r, Vec2 v) { r.SetPivot(v); }},
        {[](const RectTransform& r) { return r.SizeDelta(); }, [](RectTransform& r, Vec2 v) { r.SetSizeDelta(v); }},
        {[](const RectTransform& r) { return r.AnchoredPosition(); },
         [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); }},
        {[](const RectTransform& r) { return r.LocalScale(); }, [](RectTransform& r, Vec2 v) { r.SetLocalScale(v); }}};
    for (size_t i = 0; i < 6 && !failed_; ++i)
        if (auto v = rect.find(kRectKeys[i]); v != rect.end()) {
            site_.field = kRectKeys[i];
            // The codec works on a copy of the current value, and the copy is stored only if
            // reading succeeded.
            Vec2 value = targets[i].get(rt);
            FieldCodec<Vec2>::Read(*v, value, *this);
            if (!failed_) targets[i].set(rt, value);
        }
    if (inset != rect.end() && !failed_) {
        site_.field = "inset";
        float side[4] = {};
        bool ok = inset->is_array() && inset->size() == 4;
        // The loop stops at the first element that is not a number. A number that the codec itself
        // refuses sets failed_ instead, and the last test then keeps the rect unchanged.
        for (size_t i = 0; ok && i < 4; ++i) {
            ok = (*inset)[i].is_number();
            if (ok) FieldCodec<float>::Read((*inset)[i], side[i], *this);
        }
        if (!ok) Fail("expected [left, bottom, right, top], found " + std::string(JsonTypeName(*inset)));
        else if (!failed_) rt.SetInset(side[0], side[1], side[2], side[3]);
    }
    // Cleared so that a later error on this object is not blamed on the last rect key read.
    site_.inRect = false;
    site_.field = {};
}

void ObjectBuilder::CollectOverrides(GameObject& object, bool& active, std::vector<Patch>& patches) {
    // Innermost instance first: the file that places an instance has the last word.
    std::string rel;
    // The innermost layer is the last one pushed, so counting down applies outer changes later and
    // lets them overwrite. If the inner layer sets a tag to "a" and the outer to "b", the object
    // ends with "b". Patches are appended in the same order, which AddComponents relies on.
    for (size_t li = layers_.size(); li-- > 0 && !failed_;) {
        Layer& layer = layers_[li];
        if (!layer.root || !layer.table || !RelativePath(&object, layer.root, rel)) continue;
        auto it = layer.table->find(rel);
        if (it == layer.table->end()) continue;
        // Recorded before the change is checked or applied, since a path counts as used once an
        // object answers to it. Siblings with equal names share a path, so both take the override.
        layer.used.push_back(rel);
        site_ = Site{layer.scope, &object};
        const json& change = *it;
        if (!change.is_object())
            return Fail("an override must be an object, found " + std::string(JsonTypeName(change)));
        for (const auto& [key, _] : change.items())
            if (!OneOf(key, kOverrideKeys)) return Fail("unknown key " + Quoted(key) + " in override");
        ApplyAttributes(change, layer.scope, object, active);
        if (failed_) return;
        if (auto comps = change.find("components"); comps != change.end()) {
            if (!comps->is_object())
                return Fail("override \"components\" must map component types to fields, found " +
                            std::string(JsonTypeName(*comps)));
            for (auto c = comps->begin(); c != comps->end(); ++c) {
                if (!c->is_object()) return Fail("override of component " + c.key() + " must be an object of fields");
                // The fields are kept for AddComponents, because the components do not exist yet
                // at this point.
                patches.push_back(Patch{c.key(), &*c, layer.scope});
            }
        }
    }
}

void ObjectBuilder::AddComponents(const json& node, Scope scope, GameObject& object, std::vector<Patch>& patches) {
    struct Value {
        std::string_view key;
        const json* value;
        Scope scope;
    };
    // The fields of one component after merging, each with the scope of the file that supplied it.
    // A reference given by an override thus resolves from the override's file, and an error names
    // that file.
    std::vector<Value> values;
    auto comps = node.find("components");
    if (comps != node.end()) {
        site_ = Site{scope, &object};
        if (!comps->is_array()) return Fail("\"components\" must be a list");
        for (const json& entry : *comps) {
            site_ = Site{scope, &object};
            if (!entry.is_object())
                return Fail("a component must be an object, found " + std::string(JsonTypeName(entry)));
            auto type = entry.find("type");
            if (type == entry.end() || !type->is_string()) return Fail("a component needs a \"type\" text");
            const std::string& typeName = type->get_ref<const std::string&>();
            const TypeInfo* info = types_.Find(typeName);
            if (!info || !info->create) return Fail("unknown component type " + Quoted(typeName));

            // Each field once, the last word winning, so a field is never read twice.
            values.clear();
            for (auto f = entry.begin(); f != entry.end(); ++f)
                if (f.key() != "type") values.push_back({f.key(), &*f, scope});
            for (Patch& p : patches) {
                // Patches match by type name alone, so if an object has two components of one
                // type, both receive the patch.
                if (p.type != typeName) continue;
                p.used = true;
                for (auto f = p.fields->begin(); f != p.fields->end(); ++f) {
                    auto same = std::find_if(values.begin(), values.end(),
                                             [&](const Value& v) { return v.key == f.key(); });
                    // With {a: 1, b: 2} in the entry, then patches {b: 3} and {b: 4, c: 5}, the
                    // list ends as a: 1, b: 4, c: 5. Replacing in place also swaps the scope, so a
                    // value and its origin stay together.
                    if (same != values.end()) *same = {f.key(), &*f, p.scope};
                    else values.push_back({f.key(), &*f, p.scope});
                }
            }

            // The component is attached before its fields are read, so readers work on a component
            // that already belongs to its object.
            Component* c = object.Attach(types_.Create(*info));
            for (const Value& v : values) {
                site_ = Site{v.scope, &object, {}, info->name};
                // Fields are looked up by exact key, and an unknown one fails the load, so a
                // misspelled field cannot pass as a default value.
                auto reader = info->fields.find(v.key);
                if (reader == info->fields.end()) return Fail("unknown field " + Quoted(v.key));
                site_.field = v.key;
                reader->second(*c, *v.value, *this);
                if (failed_) return;
            }
        }
    }
    // An override changes existing components and does not add any. This also runs when the node
    // has no "components" at all, in which case any patch is an error.
    for (const Patch& p : patches)
        if (!p.used)
            return FailAt(Site{p.scope, &object},
                          "override of component " + std::string(p.type) + ", which the object does not have");
}

// A leading '/' asks for a scene-wide search even inside a template. Otherwise the path is taken
// below the instance root, with "." for the root itself. An empty path finds nothing, which Finish
// reports as an unknown object.
GameObject* ObjectBuilder::Lookup(const std::string& path, GameObject* refRoot) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/' || !refRoot) return scene_.Find(path);
    if (path == ".") return refRoot;
    return refRoot->Find(path);
}

bool ObjectBuilder::Finish() {
    // Assigning may ask for more references (a list of bindings), hence the index loop.
    for (size_t i = 0; i < requests_.size() && !failed_; ++i) {
        // Moved out before it runs, because assign may append to requests_ and so move the stored
        // elements.
        Request r = std::move(requests_[i]);
        site_ = r.site;
        GameObject* target = Lookup(r.path, r.site.scope.refRoot);
        if (!target || target->IsDestroying()) {
            Fail("unknown object " + Quoted(r.path));
            break;
        }
        r.assign(target);
    }
    requests_.clear();
    // Deferred actions start only once the queued references have been assigned, so they can use
    // them. The index loop also runs actions that are added by other actions.
    for (size_t i = 0; i < deferred_.size() && !failed_; ++i) {
        site_ = deferred_[i].first;
        auto action = std::move(deferred_[i].second);
        action();
    }
    deferred_.clear();
    if (failed_) Discard();
    return !failed_;
}

void ObjectBuilder::Abort(const std::string& what) {
    // If an earlier error is already recorded, it stays as the message. The queues are then
    // emptied without running, since their callbacks may refer to objects that are about to go.
    Fail("load aborted: " + what);
    requests_.clear();
    deferred_.clear();
    Discard();
}

void ObjectBuilder::Discard() {
    // Nothing built has woken (the batch is still open), so the objects can go at
    // once without hooks; the pending Awakes then find their components gone.
    for (size_t i = built_.size(); i-- > 0;) {
        GameObject* o = built_[i];
        // An instance built under an existing parent is not a scene root, so it is detached first
        // for TakeRoot to hand it over.
        if (o->Parent()) o->SetParent(nullptr);
        // Ownership passes to this local, which destroys the object and its tree at the end of
        // each turn.
        std::unique_ptr<GameObject> owned = scene_.TakeRoot(o);
    }
    // The stored pointers now dangle; emptying the list makes a second Discard harmless.
    built_.clear();
}

} // namespace bakery
