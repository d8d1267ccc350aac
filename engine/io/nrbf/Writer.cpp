/*
 * Turns a graph of values into one NRBF stream. Write runs a Writer once: Run emits the header,
 * then drains a queue of objects and arrays, and the values inside each are written in place or
 * become references whose targets join the queue. A node gets its id when first met, before its
 * content is written, so shared nodes and cycles come out as references to one id. Libraries and
 * class layouts are remembered and spelled out once. The first error is kept, and a failed run
 * yields an empty vector instead of partial bytes.
 */
#include "engine/core/Log.h"
#include "engine/io/Nrbf.h"
#include "engine/io/nrbf/Wire.h"

#include <deque>
#include <limits>
#include <unordered_map>

namespace engine::nrbf {
namespace {

using wire::Record;

// The type .NET would record for a member holding `v`, when the caller gave none.
TypeInfo InferType(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Primitive:
            return TypeInfo::OfPrimitive(v.primitiveType());
        case Value::Kind::String:
            return TypeInfo::OfString();
        case Value::Kind::Object:
            if (const Object* o = v.AsObject()) {
                return o->libraryName.empty() ? TypeInfo::OfSystemClass(o->className)
                                              : TypeInfo::OfClass(o->className, o->libraryName);
            }
            break;
        case Value::Kind::Array:
            if (const Array* a = v.AsArray()) {
                // The member's type follows from the array's item type: class items named Foo make
                // the member type Foo[].
                const TypeInfo& t = a->itemType;
                switch (t.binaryType) {
                    case BinaryType::Primitive:
                        return TypeInfo::OfPrimitiveArray(t.primitive);
                    case BinaryType::String:
                        return TypeInfo::OfStringArray();
                    case BinaryType::Object:
                        return TypeInfo::OfObjectArray();
                    case BinaryType::SystemClass:
                        return TypeInfo::OfSystemClass(t.className + "[]");
                    case BinaryType::Class:
                        return TypeInfo::OfClass(t.className + "[]", t.libraryName);
                    default:
                        break;  // arrays of arrays: declared as object, which holds anything
                }
            }
            break;
        case Value::Kind::Null:
            break;
    }
    // Nulls end here as well. The inferred type is part of the layout key, so an untyped member
    // that is null in one object and a string in the next gives the class two layouts, each
    // written in full.
    return TypeInfo::OfObject();
}

// The length in front keeps neighbouring parts apart: "ab" and "c" give 2:ab1:c, while "a" and
// "bc" give 1:a2:bc.
void AppendKeyPart(std::string& key, std::string_view part) {
    key += std::to_string(part.size());
    key += ':';
    key += part;
}

// Good for one Run, after which Take moves the buffer out. Nodes are recognised by address, so the
// graph must stay alive and unchanged during the run, and two equal strings at different addresses
// are written separately.
class Writer {
public:
    bool Run(const Value& root);
    std::vector<std::uint8_t> Take() { return std::move(m_out.bytes()); }
    const std::string& error() const { return m_error; }

private:
    // One pointer must be set: Run calls WriteObject when `object` is, and otherwise dereferences
    // `array`. Strings are not queued.
    struct Pending {
        const Object* object = nullptr;
        const Array* array = nullptr;
        std::int32_t id = 0;
    };

    // Keeps the first reason, which is the closest to the cause, and returns false so that callers
    // can return the call itself.
    bool Fail(std::string why) {
        if (m_error.empty()) {
            m_error = std::move(why);
        }
        return false;
    }
    bool NewId(const void* node, std::int32_t& id);
    std::int32_t Library(const std::string& name);
    std::string CheckType(const TypeInfo& t);
    void TypeExtra(const TypeInfo& t);
    std::string Raw(const Value& v, PrimitiveType p);
    bool WriteValue(const Value& v, int depth);
    bool WriteObject(const Object& o, std::int32_t id, int depth);
    bool WriteArray(const Array& a, std::int32_t id, int depth);
    bool WriteItems(const std::vector<Value>& items, int depth);

    wire::ByteWriter m_out;
    std::string m_error;
    // One counter serves nodes and libraries alike. It starts at 1, which leaves 0 free to mean
    // "no library" in WriteObject.
    std::int32_t m_nextId = 1;
    std::unordered_map<const void*, std::int32_t> m_ids;  // objects, arrays, strings with an id
    std::unordered_map<std::string, std::int32_t> m_libraries;
    std::unordered_map<std::string, std::int32_t> m_shapes;  // class layout -> the record to reuse
    std::deque<Pending> m_queue;                             // referenced, not written yet
};

bool Writer::NewId(const void* node, std::int32_t& id) {
    // Refusing at the maximum keeps the increment below from overflowing.
    if (m_nextId == std::numeric_limits<std::int32_t>::max()) {
        return Fail("too many objects");
    }
    id = m_nextId++;
    if (node != nullptr) {
        m_ids.emplace(node, id);
    }
    return true;
}

// Libraries go out just before the first record that names them, as .NET does.
std::int32_t Writer::Library(const std::string& name) {
    auto it = m_libraries.find(name);
    if (it != m_libraries.end()) {
        return it->second;
    }
    // The null node takes an id from the shared counter without an entry in m_ids, since libraries
    // are looked up by name.
    std::int32_t id = 0;
    if (!NewId(nullptr, id)) {
        return 0;
    }
    m_libraries.emplace(name, id);
    m_out.Rec(Record::BinaryLibrary);
    m_out.I32(id);
    m_out.String(name);
    return id;
}

// Empty when `t` can be written; its library, if any, is then out.
std::string Writer::CheckType(const TypeInfo& t) {
    // For a class type this may append a BinaryLibrary record, so call it before the first byte of
    // the record that uses the type. The reason is returned instead of passed to Fail so that the
    // caller can put the class and member name in front.
    switch (t.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return wire::IsValidPrimitive(static_cast<std::uint8_t>(t.primitive)) ? "" : "no primitive type";
        case BinaryType::SystemClass:
            return t.className.empty() ? "a class type without a name" : "";
        case BinaryType::Class:
            if (t.className.empty() || t.libraryName.empty()) {
                return "a class type without a name or library";
            }
            Library(t.libraryName);
            return "";
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            return "";
    }
    return "an unknown binary type";
}

// Empty when `v` went out as a raw `p`.
std::string Writer::Raw(const Value& v, PrimitiveType p) {
    // ByteWriter::Primitive makes the same test, but repeating it here lets the message tell a
    // wrong type from a value that cannot be encoded.
    if (v.primitiveType() != p) {
        return "not of its primitive type";
    }
    return m_out.Primitive(v, p)
               ? ""
               : "a value the format cannot hold (lone surrogate, ticks or kind out of range)";
}

void Writer::TypeExtra(const TypeInfo& t) {
    // Writes what follows a type code: the primitive code, the class name, or the class name and
    // library id. The remaining types add nothing.
    switch (t.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            m_out.U8(static_cast<std::uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            m_out.String(t.className);
            break;
        case BinaryType::Class:
            m_out.String(t.className);
            // at() throws for an unknown name, so CheckType has to have run on this type first.
            m_out.I32(m_libraries.at(t.libraryName));
            break;
        default:
            break;
    }
}

bool Writer::Run(const Value& root) {
    const Object* rootObject = root.AsObject();
    const Array* rootArray = root.AsArray();
    const std::string* rootString = root.AsString();
    const void* node = rootObject  ? static_cast<const void*>(rootObject)
                       : rootArray ? static_cast<const void*>(rootArray)
                                   : static_cast<const void*>(rootString);
    if (node == nullptr) {
        return Fail("the root must be an object, an array or a string");
    }
    std::int32_t rootId = 0;
    // This is the first id taken, so it cannot fail and the root is 1. Registering the root now
    // turns any link back to it into a reference.
    NewId(node, rootId);
    m_out.Rec(Record::Header);
    m_out.I32(rootId);
    m_out.I32(-1);  // header id: .NET writes -1 when there are no headers
    m_out.I32(1);
    m_out.I32(0);
    // A root string is complete after this one record; the queue stays empty and the loop below is
    // skipped.
    if (rootString != nullptr) {
        m_out.Rec(Record::BinaryObjectString);
        m_out.I32(rootId);
        m_out.String(*rootString);
    } else {
        m_queue.push_back({rootObject, rootArray, rootId});
    }
    // Objects referenced from a record are written after it, breadth first, as .NET orders them;
    // only structs go inline, so nesting stays shallow however long the chains are.
    while (!m_queue.empty()) {
        // Copied, because pop_front destroys the entry and the write may push new ones. Depth
        // restarts at 0 for each queued node, as it counts only structs nested inside one record.
        const Pending next = m_queue.front();
        m_queue.pop_front();
        if (!(next.object ? WriteObject(*next.object, next.id, 0) : WriteArray(*next.array, next.id, 0))) {
            return false;
        }
    }
    m_out.Rec(Record::MessageEnd);
    // ByteWriter only flags bad text, so a single test here covers every name, library and string
    // written during the run.
    if (m_out.badText()) {
        return Fail("text that is not UTF-8");
    }
    return m_error.empty();
}

bool Writer::WriteValue(const Value& v, int depth) {
    const Value::Kind kind = v.kind();
    if (kind == Value::Kind::Null) {
        m_out.Rec(Record::ObjectNull);
        return true;
    }
    if (kind == Value::Kind::Primitive) {
        // A primitive in a slot not declared as one carries its own type code, as the layout does
        // not give it.
        m_out.Rec(Record::MemberPrimitiveTyped);
        m_out.U8(static_cast<std::uint8_t>(v.primitiveType()));
        std::string why = Raw(v, v.primitiveType());
        return why.empty() || Fail(why);
    }
    const Object* object = v.AsObject();
    const Array* array = v.AsArray();
    const std::string* text = v.AsString();
    const void* node = object  ? static_cast<const void*>(object)
                       : array ? static_cast<const void*>(array)
                               : static_cast<const void*>(text);
    if (node == nullptr) {
        return Fail("a weak link whose target is gone");
    }
    std::int32_t id = 0;
    // A hit means the node was written, is queued or is being written right now; a reference is
    // right in all three cases. This holds for structs too when the same one is met again.
    if (auto it = m_ids.find(node); it != m_ids.end()) {
        id = it->second;
    } else {
        // The id is registered before any content goes out, so a struct that reaches itself finds
        // its own id instead of recursing.
        if (!NewId(node, id)) {
            return false;
        }
        // A string's first use is the record itself, with no reference before it. Later uses of
        // the same address become references.
        if (text != nullptr) {
            m_out.Rec(Record::BinaryObjectString);
            m_out.I32(id);
            m_out.String(*text);
            return true;
        }
        // The struct's record stands where a reference would. This is the only path that recurses,
        // so it alone raises the depth.
        if (object != nullptr && object->valueType) {
            return WriteObject(*object, id, depth + 1);
        }
        // Queues the target and falls through to a forward reference. If root 1 links twice to B
        // and neither class has a library, B gets id 2, both members write a reference to 2, and B
        // is written once, after the root.
        m_queue.push_back({object, array, id});
    }
    m_out.Rec(Record::MemberReference);
    m_out.I32(id);
    return true;
}

bool Writer::WriteObject(const Object& o, std::int32_t id, int depth) {
    // Bounds the recursion between WriteObject and WriteValue, which would otherwise follow nested
    // structs until the stack ran out.
    if (depth > kMaxNesting) {
        return Fail("structs nested too deep in " + o.className);
    }
    if (o.members.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return Fail("too many members in " + o.className);
    }
    if (o.className.empty()) {
        return Fail("an object has no class name");
    }
    // Resolved types are kept so that the layout key, the type section and the values all rest on
    // the same answer.
    std::vector<TypeInfo> types;
    types.reserve(o.members.size());
    std::string shape;
    AppendKeyPart(shape, o.className);
    AppendKeyPart(shape, o.libraryName);
    // Every library the record names must be out before the record starts.
    const std::int32_t libraryId = o.libraryName.empty() ? 0 : Library(o.libraryName);
    // Only library records may go out in this loop; the object's own record has not started.
    for (const Member& m : o.members) {
        types.push_back(m.type ? *m.type : InferType(m.value));
        const TypeInfo& t = types.back();
        if (std::string why = CheckType(t); !why.empty()) {
            return Fail(o.className + "." + m.name + ": " + why);
        }
        // The key covers all that a reused layout fixes: class, library, and the names, order and
        // types of the members. The two codes take one byte each and need no length.
        AppendKeyPart(shape, m.name);
        shape += static_cast<char>(t.binaryType);
        shape += static_cast<char>(t.primitive);
        AppendKeyPart(shape, t.className);
        AppendKeyPart(shape, t.libraryName);
    }

    // The short form holds this object's id and the id of the first object with the same layout;
    // the member values follow at once.
    if (auto it = m_shapes.find(shape); it != m_shapes.end()) {
        m_out.Rec(Record::ClassWithId);
        m_out.I32(id);
        m_out.I32(it->second);
    } else {
        // Stored before the values are written, so an inline struct of the same layout can already
        // refer to this one. `shape` is moved from and not used again.
        m_shapes.emplace(std::move(shape), id);
        m_out.Rec(libraryId == 0 ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes);
        m_out.I32(id);
        m_out.String(o.className);
        m_out.I32(static_cast<std::int32_t>(o.members.size()));
        // The format groups these sections: all names, then all type codes, then all extra type
        // data, so the loops cannot be merged.
        for (const Member& m : o.members) {
            m_out.String(m.name);
        }
        for (const TypeInfo& t : types) {
            m_out.U8(static_cast<std::uint8_t>(t.binaryType));
        }
        for (const TypeInfo& t : types) {
            TypeExtra(t);
        }
        if (libraryId != 0) {
            m_out.I32(libraryId);
        }
    }

    for (std::size_t i = 0; i < o.members.size(); ++i) {
        const Member& m = o.members[i];
        // A declared primitive goes out bare. Int32 5 takes four bytes here, but six in an Object
        // member, where a record byte and a type code come first.
        if (types[i].binaryType == BinaryType::Primitive) {
            if (std::string why = Raw(m.value, types[i].primitive); !why.empty()) {
                return Fail(o.className + "." + m.name + ": " + why);
            }
        } else if (!WriteValue(m.value, depth)) {
            return false;
        }
    }
    return true;
}

bool Writer::WriteArray(const Array& a, std::int32_t id, int depth) {
    if (a.items.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return Fail("an array is too long");
    }
    const TypeInfo& t = a.itemType;
    // Done before the record starts, because it may emit the library that the item type names.
    if (std::string why = CheckType(t); !why.empty()) {
        return Fail("array items: " + why);
    }
    const auto length = static_cast<std::int32_t>(a.items.size());
    switch (t.binaryType) {
        case BinaryType::Primitive:
            m_out.Rec(Record::ArraySinglePrimitive);
            m_out.I32(id);
            m_out.I32(length);
            m_out.U8(static_cast<std::uint8_t>(t.primitive));
            // The type code was written once for the whole array, so each item is just its raw
            // bytes and must match that type exactly.
            for (const Value& item : a.items) {
                if (std::string why = Raw(item, t.primitive); !why.empty()) {
                    return Fail("array item: " + why);
                }
            }
            return true;
        // These two records imply their item type, so no type code is written.
        case BinaryType::Object:
        case BinaryType::String:
            m_out.Rec(t.binaryType == BinaryType::Object ? Record::ArraySingleObject
                                                         : Record::ArraySingleString);
            m_out.I32(id);
            m_out.I32(length);
            return WriteItems(a.items, depth);
        // Class and array item types need the general record, which states the type. The rank is
        // 1, so exactly one length follows.
        default:
            m_out.Rec(Record::BinaryArray);
            m_out.I32(id);
            m_out.U8(0);  // single, zero-based
            m_out.I32(1);
            m_out.I32(length);
            m_out.U8(static_cast<std::uint8_t>(t.binaryType));
            TypeExtra(t);
            return WriteItems(a.items, depth);
    }
}

bool Writer::WriteItems(const std::vector<Value>& items, int depth) {
    // There is no step in the loop header, as each pass advances by one item or by a whole run of
    // nulls. Five nulls become one ObjectNullMultiple256 with count 5, and 300 become one
    // ObjectNullMultiple.
    for (std::size_t i = 0; i < items.size();) {
        std::size_t run = 0;
        while (i + run < items.size() && items[i + run].IsNull()) {
            ++run;
        }
        if (run == 0) {
            if (!WriteValue(items[i], depth)) {
                return false;
            }
            ++i;
            continue;
        }
        if (run == 1) {
            m_out.Rec(Record::ObjectNull);
        } else if (run < 256) {
            m_out.Rec(Record::ObjectNullMultiple256);
            m_out.U8(static_cast<std::uint8_t>(run));
        } else {
            m_out.Rec(Record::ObjectNullMultiple);
            // The cast cannot overflow: a run is no longer than the array, whose length WriteArray
            // has checked.
            m_out.I32(static_cast<std::int32_t>(run));
        }
        i += run;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> Write(const Value& root, std::string* error) {
    // A successful stream holds at least a header and an end record, so an empty result means
    // failure. `error` may be null and is left untouched on success.
    Writer writer;
    if (!writer.Run(root)) {
        Log::Error("save stream not written: " + writer.error());
        if (error != nullptr) {
            *error = writer.error();
        }
        return {};
    }
    return writer.Take();
}

}  // namespace engine::nrbf
