/*
 * Expands a kit definition into the records of its parts and instruments. Parts come first from
 * the family's drum sounds, then from the shared percussion, skipping plusOnly sounds unless the
 * kit is a "+" kit, and each names its direct and room file per layer. Instruments then collect,
 * for each type 1 to 8, the names of the parts of that type, so a type with no parts still gets an
 * empty instrument.
 */
#include "KitContent.h"

namespace bz::datagen {

namespace {

KitPart partFor(const KitDef& kit, const Family& family, const SoundDef& sound,
                const std::string& owner) {
    KitPart part{kit.code + " " + sound.id, sound.showName, sound.type, sound.notes, {}};
    // Direct files follow the kit's processed flag; "+" kits take the family's large room, others
    // the small one.
    for (int layer = 0; layer < kLayers; ++layer)
        part.layers.push_back({part.name + " " + std::to_string(layer + 1),
                               directFile(owner, kit.processed, sound, layer),
                               roomFile(family, kit.plus, sound, layer)});
    return part;
}

} // namespace

KitContent kitContent(const KitDef& kit) {
    const Family& family = families()[std::size_t(kit.family)];
    KitContent content{kit.name, {}, {}};
    for (const SoundDef& sound : family.sounds)
        if (!sound.plusOnly || kit.plus)
            content.parts.push_back(partFor(kit, family, sound, family.code));
    for (const SoundDef& sound : percussion())
        if (!sound.plusOnly || kit.plus)
            content.parts.push_back(partFor(kit, family, sound, kPercussionOwner));
    for (int type = 1; type <= 8; ++type) {
        KitInstrument instrument{
            kit.code + " " + instrumentName(type), instrumentName(type), type, {}};
        for (const KitPart& part : content.parts)
            if (part.type == type)
                instrument.parts.push_back(part.name);
        content.instruments.push_back(instrument);
    }
    return content;
}

} // namespace bz::datagen
