/*
 * Implements the in-memory graph for the save format: the Value variant, lookup and building of
 * nodes, graph comparison, and converters between plain vectors and the .NET List and Dictionary
 * layouts. A Value either owns its node through a shared_ptr or points at it weakly, and the
 * accessors hide that difference by handing out raw pointers. The Make functions build collections
 * out of Object and Array nodes by member name, and ListItems and ReadStringObjectDictionary look
 * up those same names to get the contents back.
 */
#include "engine/io/Nrbf.h"

#include "engine/core/Bits.h"

#include <algorithm>
#include <unordered_map>

namespace engine::nrbf {

namespace {
// Joins several lambdas into one visitor. A lambda that names the exact type wins over the generic
// const auto& one, which therefore acts as the fallback.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;
}  // namespace

// ---- Value

Value::Value(std::shared_ptr<Object> object) {
    // A null pointer must not be stored: kind() looks only at which alternative is held, so it
    // would report Object for a pointer to nothing.
    if (object) {
        m_data = std::move(object);
    }
}

Value::Value(std::shared_ptr<Array> array) {
    if (array) {
        m_data = std::move(array);
    }
}

// A null pointer gives a plain null value here too, so IsWeak() is false for the result.
Value Value::Weak(const std::shared_ptr<Object>& object) {
    Value v;
    if (object) {
        v.m_data = std::weak_ptr<Object>(object);
    }
    return v;
}

Value Value::Weak(const std::shared_ptr<Array>& array) {
    Value v;
    if (array) {
        v.m_data = std::weak_ptr<Array>(array);
    }
    return v;
}

Value Value::Weakened() const {
    if (const auto* o = std::get_if<std::shared_ptr<Object>>(&m_data)) {
        return Weak(*o);
    }
    if (const auto* a = std::get_if<std::shared_ptr<Array>>(&m_data)) {
        return Weak(*a);
    }
    // Reached by links that are already weak as well as by null, primitives and strings.
    return *this;
}

bool Value::IsWeak() const {
    return std::holds_alternative<std::weak_ptr<Object>>(m_data) ||
           std::holds_alternative<std::weak_ptr<Array>>(m_data);
}

// Goes by the stored alternative and not by whether the target still lives. A weak link whose
// target is gone still counts as Object or Array, so callers must check AsObject() or AsArray()
// for null even after testing the kind.
Value::Kind Value::kind() const {
    return std::visit(Overload{
                          [](const std::monostate&) { return Kind::Null; },
                          [](const std::shared_ptr<const std::string>&) { return Kind::String; },
                          [](const std::shared_ptr<Object>&) { return Kind::Object; },
                          [](const std::weak_ptr<Object>&) { return Kind::Object; },
                          [](const std::shared_ptr<Array>&) { return Kind::Array; },
                          [](const std::weak_ptr<Array>&) { return Kind::Array; },
                          [](const auto&) { return Kind::Primitive; },
                      },
                      m_data);
}

PrimitiveType Value::primitiveType() const {
    // Alternatives without their own kPrimitiveOf entry, such as null, strings and links, fall
    // back to PrimitiveType::None.
    return std::visit([](const auto& v) { return detail::kPrimitiveOf<std::decay_t<decltype(v)>>; }, m_data);
}

const std::string* Value::AsString() const {
    const auto* s = std::get_if<std::shared_ptr<const std::string>>(&m_data);
    return s ? s->get() : nullptr;
}

// The pointer is borrowed. For a weak link the shared_ptr from lock() dies before the return, so
// the result is valid only as long as another owner keeps the object alive.
Object* Value::AsObject() const {
    if (const auto* o = std::get_if<std::shared_ptr<Object>>(&m_data)) {
        return o->get();
    }
    if (const auto* w = std::get_if<std::weak_ptr<Object>>(&m_data)) {
        return w->lock().get();  // someone else owns it, or it is gone
    }
    return nullptr;
}

Array* Value::AsArray() const {
    if (const auto* a = std::get_if<std::shared_ptr<Array>>(&m_data)) {
        return a->get();
    }
    if (const auto* w = std::get_if<std::weak_ptr<Array>>(&m_data)) {
        return w->lock().get();
    }
    return nullptr;
}

// ---- Object

const Value* Object::Find(std::string_view name) const {
    // Members keep their order in a vector, so this is a linear scan; with duplicate names the
    // first one wins.
    for (const Member& m : members) {
        if (m.name == name) {
            return &m.value;
        }
    }
    return nullptr;
}

Value* Object::Find(std::string_view name) {
    // std::as_const picks the const overload; without it this function would call itself forever.
    return const_cast<Value*>(std::as_const(*this).Find(name));
}

// Appends without looking for an existing member of that name. Growing the vector can move the
// members, so pointers from an earlier Find may no longer be valid after this call.
Object& Object::Add(std::string name, Value value, std::optional<TypeInfo> type) {
    members.push_back({std::move(name), std::move(value), std::move(type)});
    return *this;
}

std::shared_ptr<Object> MakeObject(std::string className, std::string libraryName) {
    auto o = std::make_shared<Object>();
    o->className = std::move(className);
    o->libraryName = std::move(libraryName);
    return o;
}

std::shared_ptr<Array> MakeArray(TypeInfo itemType, std::vector<Value> items) {
    auto a = std::make_shared<Array>();
    a->itemType = std::move(itemType);
    a->items = std::move(items);
    return a;
}

// ---- DeepEqual

namespace {
// Once the types are known to match, each As<T>() that succeeds on a also succeeds on b, which is
// why b's result is dereferenced unchecked.
bool SamePrimitive(const Value& a, const Value& b) {
    if (a.primitiveType() != b.primitiveType()) {
        return false;
    }
    // Bits, not ==, so NaN payloads and -0 count as stored.
    if (const float* f = a.As<float>()) {
        return engine::BitCast<std::uint32_t>(*f) == engine::BitCast<std::uint32_t>(*b.As<float>());
    }
    if (const double* d = a.As<double>()) {
        return engine::BitCast<std::uint64_t>(*d) == engine::BitCast<std::uint64_t>(*b.As<double>());
    }
    bool same = false;
    // The tag carries only a type. At most one of the calls below matches the stored value; a new
    // primitive type needs its own call, or two equal values of it would compare as different.
    auto check = [&](auto tag) {
        using T = decltype(tag);
        if (const T* x = a.As<T>()) {
            same = *x == *b.As<T>();
        }
    };
    check(bool{});
    check(std::uint8_t{});
    check(std::int8_t{});
    check(char16_t{});
    check(std::int16_t{});
    check(std::uint16_t{});
    check(std::int32_t{});
    check(std::uint32_t{});
    check(std::int64_t{});
    check(std::uint64_t{});
    check(Decimal{});
    check(TimeSpan{});
    check(DateTime{});
    return same;
}
}  // namespace

// Walks both graphs side by side with an explicit work list instead of recursion, so long chains
// cannot exhaust the stack. The list holds pointers into the graphs, which must stay unchanged
// during the call.
bool DeepEqual(const Value& a, const Value& b) {
    // A pairing of nodes seen so far, both ways, so shared and cyclic links compare once and the
    // sharing itself must match.
    std::unordered_map<const void*, const void*> there;
    std::unordered_map<const void*, const void*> back;
    std::vector<std::pair<const Value*, const Value*>> work{{&a, &b}};
    // Records that x corresponds to y and fails if either is already tied to another node. If one
    // array holds the same object p twice and the other holds equal but separate q and r, the
    // first step ties p to q and the second finds q where r is expected, so the graphs differ.
    auto pair = [&](const void* x, const void* y, bool& seen) {
        auto [it, fresh] = there.emplace(x, y);
        auto [jt, freshBack] = back.emplace(y, x);
        seen = !fresh;
        return it->second == y && jt->second == x && fresh == freshBack;
    };
    while (!work.empty()) {
        auto [x, y] = work.back();
        work.pop_back();
        if (x->kind() != y->kind()) {
            return false;
        }
        switch (x->kind()) {
            case Value::Kind::Null:
                break;
            case Value::Kind::Primitive:
                if (!SamePrimitive(*x, *y)) {
                    return false;
                }
                break;
            case Value::Kind::String:
                if (*x->AsString() != *y->AsString()) {
                    return false;
                }
                break;
            case Value::Kind::Object: {
                const Object* ox = x->AsObject();
                const Object* oy = y->AsObject();
                if (ox == nullptr || oy == nullptr) {
                    // Two dead weak links count as equal; a dead one against a live one does not.
                    if (ox != oy) {
                        return false;
                    }
                    break;
                }
                bool seen = false;
                if (!pair(ox, oy, seen)) {
                    return false;
                }
                // This pair's contents have been compared or queued already; queueing them again
                // would loop forever on a cycle.
                if (seen) {
                    break;
                }
                if (ox->className != oy->className || ox->libraryName != oy->libraryName ||
                    ox->members.size() != oy->members.size()) {
                    return false;
                }
                for (std::size_t i = 0; i < ox->members.size(); ++i) {
                    const Member& mx = ox->members[i];
                    const Member& my = oy->members[i];
                    // Members are matched by position, so the same members in another order make
                    // the objects different.
                    if (mx.name != my.name || (mx.type && my.type && *mx.type != *my.type)) {
                        return false;
                    }
                    work.emplace_back(&mx.value, &my.value);
                }
                break;
            }
            case Value::Kind::Array: {
                const Array* ax = x->AsArray();
                const Array* ay = y->AsArray();
                if (ax == nullptr || ay == nullptr) {
                    if (ax != ay) {
                        return false;
                    }
                    break;
                }
                // Arrays go through the same pairing as objects, so an array shared on one side
                // must be shared on the other.
                bool seen = false;
                if (!pair(ax, ay, seen)) {
                    return false;
                }
                if (seen) {
                    break;
                }
                if (ax->itemType != ay->itemType || ax->items.size() != ay->items.size()) {
                    return false;
                }
                for (std::size_t i = 0; i < ax->items.size(); ++i) {
                    work.emplace_back(&ax->items[i], &ay->items[i]);
                }
                break;
            }
        }
    }
    return true;
}

// ---- .NET collections

namespace {
std::string QualifiedName(std::string_view name, std::string_view library) {
    std::string out(name);
    out += ", ";
    out += library.empty() ? kSystemLibrary : library;
    return out;
}

// Each argument gets its own brackets with its assembly name inside: "X" with arguments A and B
// becomes "X[[A, mscorlib...],[B, mscorlib...]]". QualifiedName gets an empty library, so the
// arguments must be system types.
std::string SystemGeneric(std::string_view name, std::initializer_list<std::string_view> args) {
    std::string out(name);
    out += '[';
    bool first = true;
    for (std::string_view arg : args) {
        out += first ? "[" : ",[";
        out += QualifiedName(arg, {});
        out += ']';
        first = false;
    }
    out += ']';
    return out;
}

TypeInfo ClassType(std::string name, std::string_view library) {
    return library.empty() ? TypeInfo::OfSystemClass(std::move(name))
                           : TypeInfo::OfClass(std::move(name), std::string(library));
}

// These prefixes stop before the part that may vary: the item type of a list, and the value type
// of a dictionary whose key type is fixed to string.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[[System.String,";

bool IsPrime(std::int32_t n) {
    if (n < 2) {
        return false;
    }
    // The divisor is 64-bit so that d * d cannot overflow when n is close to the 32-bit maximum.
    for (std::int64_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}
}  // namespace

std::string ListClassName(std::string_view itemClass, std::string_view itemLibrary) {
    std::string out(kListPrefix);
    out += QualifiedName(itemClass, itemLibrary);
    out += "]]";
    return out;
}

std::shared_ptr<Object> MakeList(std::string_view itemClass, std::string_view itemLibrary,
                                 std::vector<Value> items) {
    // Counted before the resize below, which pads items with null values; _size must not include
    // that padding.
    const auto size = static_cast<std::int32_t>(items.size());
    // List<T> starts at 4 slots and doubles.
    const std::size_t capacity = items.empty() ? 0 : std::max<std::size_t>(4, engine::BitCeil(items.size()));
    // Five items, for example, get eight slots, the last three null, while _size stays 5. An empty
    // list gets no slots.
    items.resize(capacity);
    auto list = MakeObject(ListClassName(itemClass, itemLibrary));
    list->Add("_items", MakeArray(ClassType(std::string(itemClass), itemLibrary), std::move(items)),
              ClassType(std::string(itemClass) + "[]", itemLibrary));
    list->Add("_size", size);
    list->Add("_version", size);  // one change per Add
    return list;
}

std::optional<std::vector<Value>> ListItems(const Value& list) {
    const Object* o = list.AsObject();
    if (o == nullptr || !o->className.starts_with(kListPrefix)) {
        return std::nullopt;
    }
    const Value* items = o->Find("_items");
    const Value* size = o->Find("_size");
    const Array* array = items ? items->AsArray() : nullptr;
    const std::int32_t* n = size ? size->As<std::int32_t>() : nullptr;
    // _size comes from the data, so it must lie between 0 and the slot count before it is used as
    // an iterator offset.
    if (array == nullptr || n == nullptr || *n < 0 || static_cast<std::size_t>(*n) > array->items.size()) {
        return std::nullopt;
    }
    // Copies the values, not the nodes: objects in the result are still shared with the list.
    return std::vector<Value>(array->items.begin(), array->items.begin() + *n);
}

// Keeps the entries in the order given and does not look for duplicate keys.
std::shared_ptr<Object> MakeStringObjectDictionary(DictionaryEntries entries) {
    const std::string pairClass =
        SystemGeneric("System.Collections.Generic.KeyValuePair`2", {"System.String", "System.Object"});
    const std::string comparerClass =
        SystemGeneric("System.Collections.Generic.GenericEqualityComparer`1", {"System.String"});
    const auto count = static_cast<std::int32_t>(entries.size());

    auto dict = MakeObject(
        SystemGeneric("System.Collections.Generic.Dictionary`2", {"System.String", "System.Object"}));
    dict->Add("Version", count);
    dict->Add("Comparer", MakeObject(comparerClass), TypeInfo::OfSystemClass(comparerClass));
    std::int32_t hashSize = 0;  // an untouched dictionary has no buckets and no pairs
    if (count > 0) {
        // Takes the smallest prime that is at least the count and at least 3: one entry gives 3,
        // four give 5, and eight give 11.
        hashSize = std::max(count, 3);
        while (!IsPrime(hashSize)) {
            ++hashSize;
        }
    }
    dict->Add("HashSize", hashSize);
    if (count > 0) {
        auto pairs = MakeArray(TypeInfo::OfSystemClass(pairClass));
        for (auto& [key, value] : entries) {
            auto pair = MakeObject(pairClass);
            // KeyValuePair is a struct in .NET, so each pair is marked to be written inside the
            // array and not by reference.
            pair->valueType = true;
            pair->Add("key", std::move(key), TypeInfo::OfString());
            // Declared as object whatever the entry holds; left unset, the type would be taken
            // from each value and vary from pair to pair.
            pair->Add("value", std::move(value), TypeInfo::OfObject());
            pairs->items.emplace_back(std::move(pair));
        }
        dict->Add("KeyValuePairs", std::move(pairs), TypeInfo::OfSystemClass(pairClass + "[]"));
    }
    return dict;
}

std::optional<DictionaryEntries> ReadStringObjectDictionary(const Value& dictionary) {
    const Object* o = dictionary.AsObject();
    if (o == nullptr || !o->className.starts_with(kDictionaryPrefix)) {
        return std::nullopt;
    }
    DictionaryEntries out;
    const Value* pairs = o->Find("KeyValuePairs");
    // An empty dictionary is built without this member, so a missing or null one means no entries,
    // not a bad shape.
    if (pairs == nullptr || pairs->IsNull()) {
        return out;
    }
    const Array* array = pairs->AsArray();
    if (array == nullptr) {
        return std::nullopt;
    }
    for (const Value& item : array->items) {
        const Object* pair = item.AsObject();
        const Value* key = pair ? pair->Find("key") : nullptr;
        const Value* value = pair ? pair->Find("value") : nullptr;
        // One malformed pair rejects the whole dictionary. The value member must exist but may
        // itself hold null, while the key must be a string.
        if (key == nullptr || value == nullptr || key->AsString() == nullptr) {
            return std::nullopt;
        }
        out.emplace_back(*key->AsString(), *value);
    }
    return out;
}

}  // namespace engine::nrbf
