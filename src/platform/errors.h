#pragma once
// The exception classes of the classic class library that the program's
// code raises or expects. They never cross the toolkit's event loop: event
// handlers catch them at their boundary and show them.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
  std::string Message() const { return what(); }
};
class EConvertError : public Exception { using Exception::Exception; };
class EFOpenError : public Exception { using Exception::Exception; };
class ERegistryException : public Exception { using Exception::Exception; };
