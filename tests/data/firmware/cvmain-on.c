/**
  ******************************************************************************
  * File Name          : main.c
  * Description        : Main program body of the cubeboard fixture, laid out as
  *                      STM32CubeMX lays out the main sources it exports.
  ******************************************************************************
  */
/* Includes ------------------------------------------------------------------*/
#include "board_hal.h"

/* USER CODE BEGIN Includes */
#include "task.h"
#include "string.h"
#include "stdio.h"

/* USER CODE END Includes */

/* Private variables ---------------------------------------------------------*/
UART_HandleTypeDef huart1;

/* USER CODE BEGIN PV */
/* Private variables ---------------------------------------------------------*/
static uint8_t reported;

/* USER CODE END PV */

/* Private function prototypes -----------------------------------------------*/
void SystemClock_Config(void);
void assert_failed(uint8_t* file, uint32_t line);

/* USER CODE BEGIN PFP */
/* Private function prototypes -----------------------------------------------*/
static void reportLongName(void);

/* USER CODE END PFP */

/* USER CODE BEGIN 0 */
/* Feeds the HAL millisecond tick to the kernel; call it from the main loop. */
void corvane_stm_tick(void)
{
    static uint32_t previousTick = 0;
    static uint32_t currentTick = 0;
    uint32_t diff;

    if (previousTick == 0) {
        previousTick = HAL_GetTick();
        return;
    }
    currentTick = HAL_GetTick();
    diff = currentTick - previousTick;
    if (diff > 0) {
        sysSetTick(diff);
    }
    previousTick = currentTick;
}

static void uartSend(uint8_t* data, uint32_t len)
{
  HAL_UART_Transmit(&huart1, data, len);
}

/* USER CODE END 0 */

int main(void)
{

  /* USER CODE BEGIN 1 */
  huart1.baudRate = 115200;
  MX_USART1_UART_Init(&huart1);
  sysRegisterInfoPath(uartSend);

  /* USER CODE END 1 */

  /* MCU Configuration----------------------------------------------------------*/

  /* Reset of all peripherals, Initializes the Flash interface and the Systick. */
  HAL_Init();

  /* Configure the system clock */
  SystemClock_Config();

  /* USER CODE BEGIN 2 */
  corvane_stm_tick();
  sysInit();

  /* USER CODE END 2 */

  /* Infinite loop */
  /* USER CODE BEGIN WHILE */
  while (1)
  {

  /* USER CODE END WHILE */
    sysRun();
    corvane_stm_tick();

  /* USER CODE BEGIN 3 */
    /* Once the tasks have fallen quiet, the error handler reports where it was called. */
    if (!reported && HAL_GetTick() > 200u)
    {
      reported = 1;
      _Error_Handler(__FILE__, __LINE__);
      reportLongName();
    }
  }
  /* USER CODE END 3 */

}

/** System Clock Configuration
*/
void SystemClock_Config(void)
{
}

/* USER CODE BEGIN 4 */

/* USER CODE END 4 */

/**
  * @brief  This function is executed in case of error occurrence.
  * @param  file: The file name as string.
  * @param  line: The line in file as a number.
  * @retval None
  */
void _Error_Handler(char *file, int line)
{
  /* USER CODE BEGIN Error_Handler_Debug */
  char buf[128];
  uint8_t len1;
  uint8_t len2;
  len1 =(uint8_t) (strlen(file) > 115 ? 115 : strlen(file));
  buf[0] = len1;
  memcpy(buf+1,file,len1);
  snprintf(buf+len1+1, sizeof(buf)-len1-1, "%d", line);
  len2 =(uint8_t) strlen(buf+len1+1);
  sysInfo(9,(uint8_t *)buf,1+len1+len2);
  /* User can add his own implementation to report the HAL error return state */
  (void)file;
  (void)line;
  /* USER CODE END Error_Handler_Debug */
}

/**
  * @brief  Reports the name of the source file and the source line number
  *         where the assert_param error has occurred.
  * @param  file: pointer to the source file name
  * @param  line: assert_param error line source number
  * @retval None
  */
void assert_failed(uint8_t* file, uint32_t line)
{
  /* USER CODE BEGIN 6 */
  char buf[128];
  uint8_t len1;
  uint8_t len2;
  len1 =(uint8_t) (strlen((char *)file) > 115 ? 115 : strlen((char *)file));
  buf[0] = len1;
  memcpy(buf+1,file,len1);
  snprintf(buf+len1+1, sizeof(buf)-len1-1, "%d", (int)line);
  len2 =(uint8_t) strlen(buf+len1+1);
  sysInfo(10,(uint8_t *)buf,1+len1+len2);
  (void)file;
  (void)line;
  /* USER CODE END 6 */
}

/* USER CODE BEGIN 7 */
/* A name longer than the hook's buffer holds: the hook sends its first 115 bytes. */
#line 7 "Src/nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.c"
static void reportLongName(void)
{
  _Error_Handler(__FILE__, __LINE__);
}
/* USER CODE END 7 */

