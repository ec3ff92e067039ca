#pragma once
// A form built when it is first used. The start names every form in its
// place in the fixed order (makeOnFirstUse), but only the main form is built
// then: a dialog costs its time and memory the first time code reaches it
// through its global, which then reads exactly as a pointer to a form built
// at the start would. Assigning a pointer (or nullptr) replaces the form as
// before and cancels a build still pending.
template <class F>
class FormOnDemand {
 public:
  FormOnDemand() = default;
  FormOnDemand(const FormOnDemand&) = delete;
  FormOnDemand& operator=(const FormOnDemand&) = delete;

  FormOnDemand& operator=(F* form) {
    form_ = form;
    pending_ = false;
    return *this;
  }
  // The form is built by the first use from now on (a form built before
  // is replaced, as a new form at the start replaced it).
  void makeOnFirstUse() {
    form_ = nullptr;
    pending_ = true;
  }
  // Whether the form exists, without building it.
  bool built() const { return form_ != nullptr; }

  F* get() {
    if (!form_ && pending_) {
      // While its constructor runs the global still reads as null, as it did
      // while the start built it.
      pending_ = false;
      form_ = new F();
    }
    return form_;
  }
  operator F*() { return get(); }
  F* operator->() { return get(); }
  F& operator*() { return *get(); }

 private:
  F* form_ = nullptr;
  bool pending_ = false;
};
