/* vk38if._native: the four routines and the array library called straight from CPython, on the
 * stable ABI (abi3, CPython 3.11 and later), so that one state costs a C call and a few type
 * checks instead of a round of ctypes conversions.
 *
 * It opens no library of its own: vk38if/__init__.py loads the library and the array library
 * with ctypes and hands this module the addresses of their functions, so both paths call the
 * very same code (whichever file load() was given). A Calls object keeps the ctypes handles
 * alive for as long as it may call through them.
 *
 * Each method takes only the forms whose reading is unambiguous: a float or int (not a bool)
 * for a number, a list or tuple of floats and ints for a row, and an exact numpy.ndarray of
 * C-contiguous native float64 for many states. Anything else returns NotImplemented, and the
 * Python code reads the arguments by its rules (with its messages) instead. What the routine
 * stores in ISTAT is checked on every state: anything but 1 raises vk38if.RoutineError, naming
 * the routine and the first state (0-based) that reported it.
 */
#define Py_LIMITED_API 0x030B0000
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <stdint.h>
#include <string.h>

typedef void (*routine7)(const double *, const int64_t *, double *, const int64_t *,
                         const int64_t *, const int64_t *, int64_t *);
typedef void (*routine11)(const double *, const int64_t *, double *, const int64_t *,
                          const int64_t *, const int64_t *, int64_t *, const void *,
                          const void *, const void *, const void *);
/* The array library's functions (vk38if_arrays.h). */
typedef int64_t (*molar_mass_many)(routine7, int64_t, const double *, int64_t, int64_t,
                                   double *);
typedef int64_t (*mixture_many)(routine7, int64_t, const double *, int64_t, const double *,
                                int64_t, int64_t, double *);
typedef int64_t (*inverse_loading_many)(routine11, int64_t, const double *, int64_t, int64_t,
                                        const double *, int64_t, double *, int64_t);

enum mixture { MOLAR_MASS, ENTHALPY, VISCOSITY };
static const char *const routine_names[] = {"VK38IF_PUAVMOLW", "VK38IF_PUGENTHM",
                                            "VK38IF_PUGVISC"};
static const char *const many_names[] = {"vk38if_molar_mass_many", "vk38if_enthalpy_many",
                                         "vk38if_viscosity_many"};

typedef struct {
  PyObject_HEAD
  routine7 mixture[3];
  routine11 inverse_loading;
  /* NULL without the array library: many states are then the Python code's, one per call. */
  molar_mass_many molar_mass_many;
  mixture_many mixture_many[3];
  inverse_loading_many inverse_loading_many;
  PyObject *ndarray;        /* numpy.ndarray, or None without numpy */
  PyObject *empty;          /* numpy.empty, or None */
  PyObject *routine_error;  /* vk38if.RoutineError */
  PyObject *arrays_library; /* the array library's path, for messages */
  PyObject *owner;          /* the ctypes handles */
  PyObject *row_shapes[5];  /* (k,) for numpy.empty, k = 0..4: one state's row of outputs */
} Calls;

/* --- Arguments. --- */

/* *x from an exact float or int; 0 for any other object, or an int too large for a double
 * (the Python code then says why). */
static int number(PyObject *object, double *x) {
  if (PyFloat_CheckExact(object)) {
    *x = PyFloat_AsDouble(object);
    return 1;
  }
  if (PyLong_CheckExact(object)) {
    double value = PyLong_AsDouble(object);
    if (value == -1.0 && PyErr_Occurred()) {
      PyErr_Clear();
      return 0;
    }
    *x = value;
    return 1;
  }
  return 0;
}

/* A row of fewest to most numbers from a list or tuple; 0 for any other form. */
static int row(PyObject *object, Py_ssize_t fewest, Py_ssize_t most, double *values,
               int64_t *count) {
  int list = PyList_CheckExact(object);
  if (!list && !PyTuple_CheckExact(object)) return 0;
  Py_ssize_t n = list ? PyList_Size(object) : PyTuple_Size(object);
  if (n < fewest || n > most) return 0;
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject *item = list ? PyList_GetItem(object, i) : PyTuple_GetItem(object, i);
    if (!number(item, &values[i])) return 0;
  }
  *count = n;
  return 1;
}

/* A held buffer of an exact numpy.ndarray of ndim dimensions, C-contiguous native float64; 0
 * (nothing held) for any other object. */
static int doubles(const Calls *self, PyObject *object, int ndim, Py_buffer *view) {
  if (self->ndarray == Py_None || (PyObject *)Py_TYPE(object) != self->ndarray) return 0;
  if (PyObject_GetBuffer(object, view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) {
    PyErr_Clear();
    return 0;
  }
  const char *format = view->format;
  int native = format && (strcmp(format, "d") == 0 || strcmp(format, "@d") == 0 ||
                          strcmp(format, "=d") == 0);
#if PY_LITTLE_ENDIAN
  native = native || (format && strcmp(format, "<d") == 0);
#endif
  if (!native || view->itemsize != 8 || view->ndim != ndim) {
    PyBuffer_Release(view);
    return 0;
  }
  return 1;
}

/* One state, or many with a held buffer: what a number argument (T) or a row argument (z, w,
 * params) turned out to be. */
typedef struct {
  int many;
  int held;
  Py_buffer view;
  double values[4]; /* one state */
  int64_t count;    /* numbers per row */
  int64_t states;   /* many: rows or elements */
  const double *data;
} Argument;

static void release(Argument *argument) {
  if (argument->held) PyBuffer_Release(&argument->view);
  argument->held = 0;
}

static int read_number(const Calls *self, PyObject *object, Argument *argument) {
  memset(argument, 0, sizeof *argument);
  if (number(object, &argument->values[0])) {
    argument->data = argument->values;
    return 1;
  }
  if (!doubles(self, object, 1, &argument->view)) return 0;
  argument->many = argument->held = 1;
  argument->states = argument->view.shape[0];
  argument->data = argument->view.buf;
  return 1;
}

/* A row (list, tuple or 1-D array) or, when many is allowed, a 2-D array of rows. */
static int read_rows(const Calls *self, PyObject *object, Py_ssize_t fewest, Py_ssize_t most,
                     int many, Argument *argument) {
  memset(argument, 0, sizeof *argument);
  argument->data = argument->values;
  if (row(object, fewest, most, argument->values, &argument->count)) return 1;
  if (doubles(self, object, 1, &argument->view)) {
    Py_ssize_t n = argument->view.shape[0];
    if (n < fewest || n > most) {
      PyBuffer_Release(&argument->view);
      return 0;
    }
    memcpy(argument->values, argument->view.buf, (size_t)n * sizeof(double));
    PyBuffer_Release(&argument->view);
    argument->count = n;
    return 1;
  }
  if (!many || !doubles(self, object, 2, &argument->view)) return 0;
  Py_ssize_t width = argument->view.shape[1];
  if (width < fewest || width > most) {
    PyBuffer_Release(&argument->view);
    return 0;
  }
  argument->many = argument->held = 1;
  argument->count = width;
  argument->states = argument->view.shape[0];
  argument->data = argument->view.buf;
  return 1;
}

/* --- Results and errors. --- */

static PyObject *routine_error(const Calls *self, const char *routine, int64_t state,
                               int64_t istat) {
  PyObject *error = PyObject_CallFunction(self->routine_error, "sLL", routine, (long long)state,
                                          (long long)istat);
  if (error) {
    PyErr_SetObject((PyObject *)Py_TYPE(error), error);
    Py_DECREF(error);
  }
  return NULL;
}

static PyObject *refused(const Calls *self, const char *name, int64_t status) {
  PyErr_Format(PyExc_RuntimeError, "vk38if: %U refused %s with status %lld",
               self->arrays_library, name, (long long)status);
  return NULL;
}

/* A new float64 array from numpy.empty, and its buffer, held. */
static PyObject *new_array(const Calls *self, int64_t states, int64_t width, int two_d,
                           Py_buffer *view) {
  PyObject *array;
  if (two_d) {
    array = PyObject_CallFunction(self->empty, "((LL))", (long long)states, (long long)width);
  } else if (states <= 4) {
    array = PyObject_CallObject(self->empty, self->row_shapes[states]);
  } else {
    array = PyObject_CallFunction(self->empty, "L", (long long)states);
  }
  if (!array) return NULL;
  if (PyObject_GetBuffer(array, view, PyBUF_WRITABLE | PyBUF_C_CONTIGUOUS) != 0) {
    Py_DECREF(array);
    return NULL;
  }
  return array;
}

/* --- The mixture routines. --- */

/* One state's frame, as the array library lays it out: XIN = (T, unused, z(1..4)). */
static int64_t mixture_state(routine7 routine, int with_temperature, double t, const double *z,
                             int64_t nc, double *out) {
  double xin[6] = {t, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int64_t i = 0; i < nc && i < 4; ++i) xin[2 + i] = z[i];
  const int64_t iin[1] = {nc};
  const int64_t nout = 1;
  const int64_t ipxin_mixture[3] = {1, 2, 3};
  const int64_t ipxin_z[1] = {3};
  const int64_t ipyout[1] = {1};
  int64_t istat = 0;
  routine(xin, iin, out, &nout, with_temperature ? ipxin_mixture : ipxin_z, ipyout, &istat);
  return istat;
}

static PyObject *mixture(Calls *self, enum mixture which, PyObject *t_object,
                         PyObject *z_object) {
  const int with_temperature = which != MOLAR_MASS;
  Argument t, z;
  memset(&t, 0, sizeof t);
  t.data = t.values; /* the molar mass: no temperature, a 0 in its place */
  if (with_temperature && !read_number(self, t_object, &t)) Py_RETURN_NOTIMPLEMENTED;
  if (!read_rows(self, z_object, 1, 4, 1, &z)) {
    release(&t);
    Py_RETURN_NOTIMPLEMENTED;
  }
  routine7 routine = self->mixture[which];
  if (!t.many && !z.many) {
    double out = 0.0;
    int64_t istat = mixture_state(routine, with_temperature, t.values[0], z.values, z.count,
                                  &out);
    if (istat != 1) return routine_error(self, routine_names[which], 0, istat);
    return PyFloat_FromDouble(out);
  }
  const int arrays = which == MOLAR_MASS ? self->molar_mass_many != NULL
                                         : self->mixture_many[which] != NULL;
  if (!arrays || self->empty == Py_None ||
      (t.many && z.many && t.states != z.states)) {
    release(&t);
    release(&z);
    Py_RETURN_NOTIMPLEMENTED;
  }
  const int64_t states = t.many ? t.states : z.states;
  const int64_t t_stride = t.many ? 1 : 0;
  const int64_t z_stride = z.many ? z.count : 0;
  Py_buffer out_view;
  PyObject *out = new_array(self, states, 0, 0, &out_view);
  int64_t status = 0;
  if (out && states > 0) {
    double *results = out_view.buf;
    Py_BEGIN_ALLOW_THREADS
    if (which == MOLAR_MASS) {
      status = self->molar_mass_many(routine, states, z.data, z_stride, z.count, results);
    } else {
      status = self->mixture_many[which](routine, states, t.data, t_stride, z.data, z_stride,
                                         z.count, results);
    }
    Py_END_ALLOW_THREADS
    if (status > 0) {  /* find the first state that failed, one call each */
      for (int64_t k = 0; k < states; ++k) {
        int64_t istat = mixture_state(routine, with_temperature, t.data[k * t_stride],
                                      z.data + k * z_stride, z.count, &results[k]);
        if (istat != 1) {
          routine_error(self, routine_names[which], k, istat);
          break;
        }
      }
      if (!PyErr_Occurred()) {
        PyErr_Format(PyExc_RuntimeError,
                     "vk38if: %U counted %lld failed states of %s, but one call per state "
                     "found none", self->arrays_library, (long long)status,
                     routine_names[which]);
      }
    } else if (status < 0) {
      refused(self, many_names[which], status);
    }
  }
  if (out) PyBuffer_Release(&out_view);
  release(&t);
  release(&z);
  if (out && PyErr_Occurred()) Py_CLEAR(out);
  return out;
}

static PyObject *calls_molar_mass(PyObject *self, PyObject *const *args, Py_ssize_t nargs) {
  if (nargs != 1) Py_RETURN_NOTIMPLEMENTED;
  return mixture((Calls *)self, MOLAR_MASS, NULL, args[0]);
}

static PyObject *calls_enthalpy(PyObject *self, PyObject *const *args, Py_ssize_t nargs) {
  if (nargs != 2) Py_RETURN_NOTIMPLEMENTED;
  return mixture((Calls *)self, ENTHALPY, args[0], args[1]);
}

static PyObject *calls_viscosity(PyObject *self, PyObject *const *args, Py_ssize_t nargs) {
  if (nargs != 2) Py_RETURN_NOTIMPLEMENTED;
  return mixture((Calls *)self, VISCOSITY, args[0], args[1]);
}

/* --- The inverse loading. --- */

/* One state's frame, as the array library lays it out: XIN = (w(1..4), a1, b1, a2, b2). */
static int64_t inverse_loading_state(routine11 routine, const double *w, int64_t read,
                                     const double *p, int64_t nout, double *out) {
  double xin[8] = {0.0, 0.0, 0.0, 0.0, p[0], p[1], p[2], p[3]};
  for (int64_t i = 0; i < read; ++i) xin[i] = w[i];
  const int64_t iin[3] = {0, 2, 0};
  const int64_t ipxin[5] = {1, 1, 1, 5, 1};
  const int64_t ipyout[1] = {1};
  int64_t istat = 0;
  routine(xin, iin, out, &nout, ipxin, ipyout, &istat, NULL, NULL, NULL, NULL);
  return istat;
}

static PyObject *calls_inverse_loading(PyObject *self_object, PyObject *const *args,
                                       Py_ssize_t nargs) {
  Calls *self = (Calls *)self_object;
  if (nargs != 3) Py_RETURN_NOTIMPLEMENTED;
  Argument w, p;
  if (!read_rows(self, args[0], 2, 4, 1, &w)) Py_RETURN_NOTIMPLEMENTED;
  if (!read_rows(self, args[1], 4, 4, 0, &p)) {
    release(&w);
    Py_RETURN_NOTIMPLEMENTED;
  }
  long long nout = w.count;
  if (args[2] != Py_None) {
    int overflow = 0;
    nout = PyLong_CheckExact(args[2]) ? PyLong_AsLongLongAndOverflow(args[2], &overflow) : 0;
    if (!PyLong_CheckExact(args[2]) || overflow != 0 || (nout == -1 && PyErr_Occurred())) {
      PyErr_Clear();
      release(&w);
      Py_RETURN_NOTIMPLEMENTED;
    }
  }
  const int64_t written = nout <= 0 ? 0 : (nout < 4 ? nout : 4);
  const int64_t read = written == 0 ? 0 : (written < 2 ? 2 : written);
  if (read > w.count || (w.many && (self->inverse_loading_many == NULL ||
                                     self->empty == Py_None))) {
    release(&w);
    Py_RETURN_NOTIMPLEMENTED;
  }
  routine11 routine = self->inverse_loading;
  if (!w.many) {
    double out[4];
    int64_t istat = inverse_loading_state(routine, w.values, read, p.values, nout, out);
    if (istat != 1) return routine_error(self, "VK38IF_PUGISOW", 0, istat);
    if (self->empty == Py_None) {
      PyObject *list = PyList_New(written);
      for (int64_t j = 0; list && j < written; ++j) {
        PyObject *value = PyFloat_FromDouble(out[j]);
        if (!value) {
          Py_CLEAR(list);
          break;
        }
        PyList_SetItem(list, j, value);
      }
      return list;
    }
    Py_buffer view;
    PyObject *array = new_array(self, written, 0, 0, &view);
    if (array) {
      memcpy(view.buf, out, (size_t)written * sizeof(double));
      PyBuffer_Release(&view);
    }
    return array;
  }
  const int64_t states = w.states;
  Py_buffer out_view;
  PyObject *out = new_array(self, states, written, 1, &out_view);
  if (out && states > 0) {
    /* Every state is evaluated, so that its ISTAT is seen, even when nout asks for nothing. */
    double spare[1];
    double *results = written > 0 ? out_view.buf : spare;
    int64_t status;
    Py_BEGIN_ALLOW_THREADS
    status = self->inverse_loading_many(routine, states, w.data, w.count, w.count, p.values,
                                        nout, results, written);
    Py_END_ALLOW_THREADS
    if (status > 0) {
      for (int64_t k = 0; k < states; ++k) {
        double state_out[4];
        int64_t istat = inverse_loading_state(routine, w.data + k * w.count, read, p.values,
                                              nout, state_out);
        if (istat != 1) {
          routine_error(self, "VK38IF_PUGISOW", k, istat);
          break;
        }
      }
      if (!PyErr_Occurred()) {
        PyErr_Format(PyExc_RuntimeError,
                     "vk38if: %U counted %lld failed states of VK38IF_PUGISOW, but one call "
                     "per state found none", self->arrays_library, (long long)status);
      }
    } else if (status < 0) {
      refused(self, "vk38if_inverse_loading_many", status);
    }
  }
  if (out) PyBuffer_Release(&out_view);
  release(&w);
  if (out && PyErr_Occurred()) Py_CLEAR(out);
  return out;
}

/* --- The type. --- */

static void *address(PyObject *object) {
  void *pointer = PyLong_AsVoidPtr(object);
  if (pointer == NULL && !PyErr_Occurred()) {
    PyErr_SetString(PyExc_ValueError, "vk38if._native: a function address is NULL");
  }
  return pointer;
}

/* Calls(molar_mass, enthalpy, inverse_loading, viscosity, many, ndarray, empty, routine_error,
 *       arrays_library, owner): the four routines' addresses; many, None or the addresses of
 * the array library's four functions in the same order; numpy.ndarray and numpy.empty, or
 * None and None; the exception class; the array library's path; the objects to keep alive. */
static PyObject *calls_new(PyTypeObject *type, PyObject *args, PyObject *kwargs) {
  PyObject *routines[4], *many, *ndarray, *empty, *error, *arrays_library, *owner;
  if (kwargs && PyDict_Size(kwargs) > 0) {
    PyErr_SetString(PyExc_TypeError, "vk38if._native.Calls takes no keyword arguments");
    return NULL;
  }
  if (!PyArg_ParseTuple(args, "OOOOOOOOOO:Calls", &routines[0], &routines[1], &routines[2],
                        &routines[3], &many, &ndarray, &empty, &error, &arrays_library,
                        &owner)) {
    return NULL;
  }
  allocfunc alloc = (allocfunc)PyType_GetSlot(type, Py_tp_alloc);
  Calls *self = (Calls *)alloc(type, 0);
  if (!self) return NULL;
  self->mixture[MOLAR_MASS] = (routine7)address(routines[0]);
  self->mixture[ENTHALPY] = (routine7)address(routines[1]);
  self->inverse_loading = (routine11)address(routines[2]);
  self->mixture[VISCOSITY] = (routine7)address(routines[3]);
  if (many != Py_None && !PyErr_Occurred()) {
    PyObject *m[4];
    if (PyArg_ParseTuple(many, "OOOO", &m[0], &m[1], &m[2], &m[3])) {
      self->molar_mass_many = (molar_mass_many)address(m[0]);
      self->mixture_many[ENTHALPY] = (mixture_many)address(m[1]);
      self->inverse_loading_many = (inverse_loading_many)address(m[2]);
      self->mixture_many[VISCOSITY] = (mixture_many)address(m[3]);
    }
  }
  Py_INCREF(ndarray);
  self->ndarray = ndarray;
  Py_INCREF(empty);
  self->empty = empty;
  Py_INCREF(error);
  self->routine_error = error;
  Py_INCREF(arrays_library);
  self->arrays_library = arrays_library;
  Py_INCREF(owner);
  self->owner = owner;
  for (int k = 0; k < 5; ++k) self->row_shapes[k] = Py_BuildValue("(i)", k);
  if (PyErr_Occurred()) {
    Py_DECREF(self);
    return NULL;
  }
  return (PyObject *)self;
}

static void calls_dealloc(PyObject *object) {
  Calls *self = (Calls *)object;
  PyTypeObject *type = Py_TYPE(object);
  Py_XDECREF(self->ndarray);
  Py_XDECREF(self->empty);
  Py_XDECREF(self->routine_error);
  Py_XDECREF(self->arrays_library);
  Py_XDECREF(self->owner);
  for (int k = 0; k < 5; ++k) Py_XDECREF(self->row_shapes[k]);
  freefunc free_object = (freefunc)PyType_GetSlot(type, Py_tp_free);
  free_object(object);
  Py_DECREF(type);
}

static PyMethodDef calls_methods[] = {
    {"molar_mass", (PyCFunction)(void (*)(void))calls_molar_mass, METH_FASTCALL,
     "molar_mass(z): a float or an array, or NotImplemented for a form read in Python."},
    {"enthalpy", (PyCFunction)(void (*)(void))calls_enthalpy, METH_FASTCALL,
     "enthalpy(T, z): as molar_mass."},
    {"viscosity", (PyCFunction)(void (*)(void))calls_viscosity, METH_FASTCALL,
     "viscosity(T, z): as molar_mass."},
    {"inverse_loading", (PyCFunction)(void (*)(void))calls_inverse_loading, METH_FASTCALL,
     "inverse_loading(w, params, nout): nout None for the number of loadings; as molar_mass."},
    {NULL, NULL, 0, NULL},
};

static PyType_Slot calls_slots[] = {
    {Py_tp_new, (void *)calls_new},
    {Py_tp_dealloc, (void *)calls_dealloc},
    {Py_tp_methods, calls_methods},
    {Py_tp_doc, (void *)"The routines of one loaded vk38if library, called from C."},
    {0, NULL},
};

static PyType_Spec calls_spec = {
    "vk38if._native.Calls", sizeof(Calls), 0, Py_TPFLAGS_DEFAULT, calls_slots,
};

static struct PyModuleDef native_module = {
    PyModuleDef_HEAD_INIT, "vk38if._native",
    "The vk38if routines and array library called from C (stable ABI).", -1,
    NULL, NULL, NULL, NULL, NULL,
};

PyMODINIT_FUNC PyInit__native(void) {
  PyObject *module = PyModule_Create(&native_module);
  if (!module) return NULL;
  PyObject *type = PyType_FromSpec(&calls_spec);
  if (!type || PyModule_AddObject(module, "Calls", type) != 0) {
    Py_XDECREF(type);
    Py_DECREF(module);
    return NULL;
  }
  return module;
}
