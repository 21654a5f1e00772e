/****************************
  Corvane sketch task (made) 
****************************/

/*task name: worker*/
#include "task.h"
#include "globaltype.h"
#define __trace(fmt,x) sysTrace(__cv_id,#x,fmt,x)
/* block 1 */
#include <stdio.h>
  #include "x.h"

static uint32_t __id =3;
#define __cv_id __id

/* state define */
enum m3_state{
	m3_state0,
	m3_state2,
};

/* event define */
enum m3_event{
	m3_event0=0x0,
	m3_event1=0x1,
};

/* event function define */
static void evtA(){
	taskPriorEvent(__id,m3_event0);
}
static void evtB(){
	taskPriorEvent(__id,m3_event1);
}

/* timerout api define */
static void __timeout(uint32_t time){
	taskSetTick(__id,time);
}
/* extern provider prototype define */
extern int m1_get(int a);
extern void m1_put(int a);
extern void m2_put(int a);

/* internal provider prototype */
int m3_get(int a);

/* internal user protypte */
static int m3_ask(int a);
static void m3_tell(int a);
static void m3_quiet();

/* static provider */
static int get(int a){
	return m3_get(a);

}


/* static user */
static int ask(int a){
	return m3_ask(a);

}

static void tell(int a){
	m3_tell(a);

}

static void quiet(){
	m3_quiet();

}


/* block */
#include<string.h>
static int n; /* °C */

/* provider define */
int m3_get(int a)
{
    return a;
}

/* user function define */
static int m3_ask(int a){
	return(m1_get(a));
}
static void m3_tell(int a){
	m1_put(a);
	m2_put(a);
}
static void m3_quiet(){
}

/* time out call back */
void m3_timeout()
{
    evtA();
}

/* stateFunctionList */
void m3_state0_event1_code(){}

void m3_state2_event0_code()
{
    n++;
}

/* entry function */
void m3_state2_entry()
{
    n = 2;
}

/* exit function */
void m3_state0_exit()
{
    n = 0;
}

/* state action function */
void m3_state0_event1(){
	taskSetState(__id,m3_state2);
	m3_state0_exit();
	m3_state0_event1_code();
	m3_state2_entry();

}
void m3_state2_event0(){
	m3_state2_event0_code();

}

/* state init function */
void m3_state_init(){
	taskSetState(__id,m3_state0);

}
