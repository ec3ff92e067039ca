#pragma once
// A form built when it is first used. The start names every form in its
// place in the fixed order (makeOnFirstUse), but only the main form is built
// then: a dialog costs its time and memory the first time code reaches it
// through its global, which then reads exactly as a pointer to a form built
// at the start would. Assigning a pointer (or nullptr) replaces the form as
// before and cancels a build still pending.
//
// Code that keeps a dialog's texts and settings current (units, language,
// machine kind) writes through `write`: on a built form at once, and on one
// still to be built when it is built, so that the dialog comes up as if it
// had been built at the start and kept every write since. A write must set
// something to values it holds itself, never read the program's state when
// it runs; a later write under the same key replaces the earlier one, so a
// dialog nobody opens keeps one write per key however often the state
// changes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TForm;

class FormOnDemandBase {
 public:
  FormOnDemandBase() = default;
  FormOnDemandBase(const FormOnDemandBase&) = delete;
  FormOnDemandBase& operator=(const FormOnDemandBase&) = delete;

  // Whether the form exists, without building it.
  bool built() const { return built_ != nullptr; }
  // Whether the global reads as a form: built, or to be built by its first use.
  bool present() const { return built_ != nullptr || pending_; }

  void write(const std::string& key, std::function<void(TForm&)> w) {
    if (built_) {
      w(*built_);
      return;
    }
    // No build pending (none was asked for, or the form's constructor is
    // running): there is no form to write to, as with a null global.
    if (!pending_) return;
    for (auto it = writes_.begin(); it != writes_.end(); ++it)
      if (it->first == key) {
        writes_.erase(it);
        break;
      }
    writes_.emplace_back(key, std::move(w));
  }
  // The number of writes kept for the build.
  size_t keptWrites() const { return writes_.size(); }

  // Runs a dialog's constructor. The program sets it so that a dialog built
  // late reads what its constructor would have read at the start.
  static inline std::function<void(const std::function<void()>&)> buildContext;

 protected:
  void replace(TForm* form) {
    built_ = form;
    pending_ = false;
    writes_.clear();
  }
  void expect() {
    built_ = nullptr;
    pending_ = true;
    writes_.clear();
  }
  // Called with the new form once its constructor has returned.
  void finishBuild(TForm* form) {
    built_ = form;
    std::vector<std::pair<std::string, std::function<void(TForm&)>>> writes;
    writes.swap(writes_);
    for (auto& [key, w] : writes) w(*form);
  }
  bool pending_ = false;

 private:
  TForm* built_ = nullptr;
  std::vector<std::pair<std::string, std::function<void(TForm&)>>> writes_;
};

template <class F>
class FormOnDemand : public FormOnDemandBase {
 public:
  FormOnDemand& operator=(F* form) {
    form_ = form;
    replace(form);
    return *this;
  }
  // The form is built by the first use from now on (a form built before
  // is replaced, as a new form at the start replaced it).
  void makeOnFirstUse() {
    form_ = nullptr;
    expect();
  }

  void write(const std::string& key, std::function<void(F&)> w) {
    FormOnDemandBase::write(key, [w = std::move(w)](TForm& form) { w(static_cast<F&>(form)); });
  }

  F* get() {
    if (!form_ && pending_) {
      // While its constructor runs the global still reads as null, as it did
      // while the start built it.
      pending_ = false;
      F* form = nullptr;
      if (buildContext) buildContext([&form] { form = new F(); });
      else form = new F();
      form_ = form;
      finishBuild(form);
    }
    return form_;
  }
  operator F*() { return get(); }
  F* operator->() { return get(); }
  F& operator*() { return *get(); }

 private:
  F* form_ = nullptr;
};
