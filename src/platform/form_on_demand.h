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
#include <unordered_map>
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
    // The replaced write leaves an empty place behind, and the new one goes
    // last: the kept writes stay in the order of their last write, as if the
    // old one had been taken out of the list.
    auto [at, added] = where_.try_emplace(key, writes_.size());
    if (!added) {
      writes_[at->second] = nullptr;
      at->second = writes_.size();
    }
    writes_.push_back(std::move(w));
    if (writes_.size() > 64 && writes_.size() > 2 * where_.size()) closeGaps();
  }
  // The number of writes kept for the build.
  size_t keptWrites() const { return where_.size(); }

  // Runs a dialog's constructor. The program sets it so that a dialog built
  // late reads what its constructor would have read at the start.
  static inline std::function<void(const std::function<void()>&)> buildContext;

 protected:
  void replace(TForm* form) {
    built_ = form;
    pending_ = false;
    writes_.clear();
    where_.clear();
  }
  void expect() {
    built_ = nullptr;
    pending_ = true;
    writes_.clear();
    where_.clear();
  }
  // Called with the new form once its constructor has returned.
  void finishBuild(TForm* form) {
    built_ = form;
    std::vector<std::function<void(TForm&)>> writes;
    writes.swap(writes_);
    where_.clear();
    for (auto& w : writes)
      if (w) w(*form);
  }
  bool pending_ = false;

 private:
  // The kept writes moved together, in their order, their places renumbered.
  void closeGaps() {
    std::vector<size_t> moved(writes_.size());
    size_t n = 0;
    for (size_t i = 0; i < writes_.size(); ++i) {
      moved[i] = n;
      if (writes_[i]) writes_[n++] = std::move(writes_[i]);
    }
    writes_.resize(n);
    for (auto& entry : where_) entry.second = moved[entry.second];
  }

  TForm* built_ = nullptr;
  // The kept writes in the order they are to run, an empty place where a
  // later write under the same key replaced one; where each key's write is.
  std::vector<std::function<void(TForm&)>> writes_;
  std::unordered_map<std::string, size_t> where_;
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
