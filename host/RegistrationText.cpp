/*
 * Turns the records that a bundle's registration left behind into lines of text. printDescription
 * walks each effect of a CollectionRecord, then that effect's meters and components, and hands
 * nested records to describeProperties and describeFields. Those two rely on the unnamed helpers
 * for number formatting. Numbers shown through value() appear as decimal when small and
 * non-negative, as quoted four-byte codes when every byte is printable, and otherwise as eight hex
 * digits. The output depends only on the record and on the order of its containers.
 */
#include "host/RegistrationText.h"

#include <cstdio>
#include <sstream>

namespace tarnello::host
{
namespace
{
// Always gives eight upper-case hex digits after 0x, e.g. 255 -> "0x000000FF"; the 16-byte buffer
// holds those ten characters and the terminator.
std::string hex32 (uint32_t value)
{
    char text[16];
    std::snprintf (text, sizeof (text), "0x%08X", value);
    return text;
}

// Reads the bytes from most to least significant and accepts only printable ASCII, 0x20 to 0x7E;
// e.g. 0x41424344 passes, while any value with a zero byte fails.
bool isFourCharCode (uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<unsigned char> (value >> shift);
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// Emits the four bytes high byte first between single quotes, e.g. 0x41424344 -> 'ABCD'; its
// callers check isFourCharCode first.
std::string fourCharCode (uint32_t value)
{
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char> (value >> shift);
    return text + "'";
}

// Picks the first form that fits: 5 -> "5"; 0x41424344 -> 'ABCD'; -1 becomes 0xFFFFFFFF, whose
// bytes are not printable, so "0xFFFFFFFF"; 65536 has zero bytes and ends as "0x00010000".
std::string value (int32_t v)
{
    const auto u = static_cast<uint32_t> (v);
    if (v >= 0 && v < 0x10000)
        return std::to_string (v);
    if (isFourCharCode (u))
        return fourCharCode (u);
    return hex32 (u);
}

// Wraps each text in double quotes and separates them by one space, e.g. {a, b} -> "a" "b"; an
// empty list gives an empty string, and quotes inside a text are not escaped.
std::string quoted (const std::vector<std::string>& texts)
{
    std::string result;
    for (const auto& text : texts)
        result += (result.empty() ? "\"" : " \"") + text + "\"";
    return result;
}

// Searches the process procedures in order and returns the first one that carries the id, or null
// when none does.
const int32_t* property (const ComponentRecord& component, uint32_t id)
{
    for (const auto& proc : component.processProcs)
        if (const int32_t* v = proc.properties.find (id))
            return v;
    return nullptr;
}
} // namespace

// Writes one space-separated entry per field as index:kind(args,"text"), with the parentheses only
// when there are arguments or text. Arguments of AuxOutputStem and Meters fields go through
// value() so that codes read as text; all other arguments print in decimal. Example: field 2 of
// kind Meters with the single argument 0x41424344 and no text gives 2:Meters('ABCD').
std::string describeFields (const ComponentRecord& component)
{
    std::string text;
    for (const auto& field : component.fields)
    {
        if (! text.empty())
            text += ' ';
        text += std::to_string (field.field) + ":" + field.kind;
        if (! field.args.empty() || ! field.text.empty())
        {
            text += '(';
            bool first = true;
            for (const auto arg : field.args)
            {
                text += (first ? "" : ",")
                        + (field.kind == "AuxOutputStem" || field.kind == "Meters" ? value (static_cast<int32_t> (arg))
                                                                                   : std::to_string (arg));
                first = false;
            }
            // The text follows the arguments, with a leading comma only when at least one argument
            // came before it.
            if (! field.text.empty())
                text += (first ? "\"" : ",\"") + field.text + "\"";
            text += ')';
        }
    }
    return text;
}

// All plain values print first and then all pointer properties, each as id=value separated by
// spaces; a pointer shows only whether it was set, never an address.
std::string describeProperties (const PropertySnapshot& properties)
{
    std::string text;
    for (const auto& [id, v] : properties.values)
    {
        // Stem formats always print in hex, since value() would show small formats in decimal or
        // as quoted codes.
        const bool isStemFormat = id == AAX::kProperty_InputStemFormat || id == AAX::kProperty_OutputStemFormat;
        text += (text.empty() ? "" : " ") + std::to_string (id) + "="
                + (isStemFormat ? hex32 (static_cast<uint32_t> (v)) : value (v));
    }
    for (const auto& [id, p] : properties.pointers)
        text += (text.empty() ? "" : " ") + std::to_string (id) + "=" + (p != nullptr ? "<pointer>" : "<null>");
    return text;
}

void printDescription (std::ostream& out, const CollectionRecord& collection)
{
    // Each effect prints its own block; the manufacturer and package lines follow once, after
    // every effect.
    for (const auto& effect : collection.effects)
    {
        out << "effect " << effect.effectID << '\n';
        out << "names " << quoted (effect.names) << '\n';
        out << "category";
        for (const auto category : effect.categories)
            out << ' ' << hex32 (category);
        out << '\n';
        out << "procedures";
        for (const auto& [pointer, id] : effect.procPtrs)
            out << ' ' << id << (pointer != nullptr ? "" : "(null)");
        out << '\n';
        out << "meters " << effect.meters.size() << '\n';
        for (const auto& meter : effect.meters)
            out << "  meter " << value (static_cast<int32_t> (meter.id)) << " \"" << meter.name << "\" "
                << describeProperties (meter.properties) << '\n';
        out << "resources " << effect.resources.size() << '\n';
        for (const auto& [type, info] : effect.resources)
            out << "  resource " << type << " \"" << info << "\"\n";
        out << "components " << effect.components.size() << '\n';

        // Components are numbered from 1 in the order of the component list.
        int index = 0;
        for (const auto& component : effect.components)
        {
            // The in and out values are property ids 51 and 52 from the first process procedure
            // that has them, printed in hex, or ? when none does.
            const int32_t* in = property (component, 51);
            const int32_t* outFormat = property (component, 52);
            out << "component " << ++index << ": in " << (in != nullptr ? hex32 (static_cast<uint32_t> (*in)) : "?")
                << " out " << (outFormat != nullptr ? hex32 (static_cast<uint32_t> (*outFormat)) : "?") << " fields "
                << describeFields (component);
            for (const auto& proc : component.processProcs)
                out << " | " << (proc.native ? "native" : "offload")
                    << (proc.processProc != nullptr || ! proc.native ? "" : "(null)") << " properties "
                    << describeProperties (proc.properties);
            out << '\n';
        }
    }
    out << "manufacturer " << collection.manufacturerName << '\n';
    // Without a package version the line ends in none instead of a hex number.
    out << "packages " << quoted (collection.packageNames) << " version "
        << (collection.hasPackageVersion ? hex32 (collection.packageVersion) : std::string ("none")) << '\n';
}
} // namespace tarnello::host
