/*
 * Declares a base slot with its shared pictures, two clickable slots for weapon modifications and
 * talents, and a small icon holder. A slot's owner sets its content through the setters, listens
 * to `OnClick` and reads the state and template back from the slot it receives. The templates are
 * borrowed pointers, while the learning process is shared.
 */
#pragma once

#include "client/ui/framework/canvas_element.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex {

struct ItemTemplate;
struct ProcessComponent;
struct TalentTemplate;
struct WeaponModificationTemplate;

/// A slot that shows a lock, a plus sign or an item.
class UiSlotElement : public UiCanvasElement {
public:
    static const RecordType& Table();

protected:
    void ShowVacant(bool isLocked);
    void ShowItem(const ItemTemplate& item);

    // Open to the derived slots, which connect to its click. The pictures below are private, so
    // they change only through the two methods above.
    engine::Handle<engine::Button> button_;

private:
    engine::Handle<engine::Graphic> lockImage_;
    engine::Handle<engine::Graphic> plusIcon_;
    engine::Handle<engine::Image> icon_;
};

// `Empty` has to stay first, because a new slot's state is value-initialised to the enumerator
// with the value 0.
enum class UiWeaponModificationSlotState { Empty, Locked, Modification };

// Has no table of its own, as it adds no bound fields to those of `UiSlotElement`.
class UiModificationSlotElement final : public UiSlotElement {
public:
    void SetLocked() { Vacate(UiWeaponModificationSlotState::Locked); }
    void SetEmpty() { Vacate(UiWeaponModificationSlotState::Empty); }
    void SetModification(const scorvex::WeaponModificationTemplate& modification);

    UiWeaponModificationSlotState SlotState() const { return state_; }
    // Null unless the state is `Modification`. The method has the name of the type, so inside this
    // class the type needs its `scorvex::` prefix.
    const scorvex::WeaponModificationTemplate* WeaponModificationTemplate() const { return modification_; }

    // Raised whatever the state is, so a listener that treats locked slots differently must check
    // `SlotState()`.
    engine::Signal<UiModificationSlotElement&> OnClick;

private:
    void OnCreated() override;
    void Vacate(UiWeaponModificationSlotState state);

    UiWeaponModificationSlotState state_{};
    const scorvex::WeaponModificationTemplate* modification_ = nullptr;
};

// Here too `Empty` is the starting state by its position.
enum class UiPlaycardTalentSlotState { Empty, Locked, ProcessOngoing, Talent };

/// It counts down while its talent is being learnt.
class UiTalentSlotElement final : public UiSlotElement {
public:
    static const RecordType& Table();

    void SetLocked();
    void SetEmpty();
    void SetTalent(const scorvex::TalentTemplate& talent);
    void SetTalentLearnProcess(Shared<ProcessComponent> talentProcess, const scorvex::TalentTemplate& talent);

    UiPlaycardTalentSlotState SlotState() const { return state_; }
    // Set while a talent is shown or being learnt, null for an empty or locked slot.
    const scorvex::TalentTemplate* TalentTemplate() const { return talent_; }
    // Every setter other than `SetTalentLearnProcess` resets it to null.
    const Shared<ProcessComponent>& GetTalentProcess() const { return currentTalentProcess_; }

    engine::Signal<UiTalentSlotElement&> OnClick;

private:
    void OnCreated() override;
    void EachSecondUpdate();
    void Show(UiPlaycardTalentSlotState state, const scorvex::TalentTemplate* talent);

    engine::Handle<engine::Label> learnTimer_;
    UiPlaycardTalentSlotState state_{};
    const scorvex::TalentTemplate* talent_ = nullptr;
    Shared<ProcessComponent> currentTalentProcess_;
};

class UiPlaycardWeaponIcon final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Handle<engine::Image> Image;
};

}  // namespace scorvex
